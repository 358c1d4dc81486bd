# The end-to-end cases of the presentation, shared by the Linux program
# (pomrel_e2e.sh) and the Windows one under Wine (tests/windows/wine_e2e.sh).
# Sourced after e2e_lib.sh. A program whose message boxes are recorded
# (boxes_logged=yes: the box recorder preloaded into the Linux program writes
# every box SDL shows to boxes.log) also has the boxes' texts checked;
# Windows' own boxes are seen by their caption alone.
boxes_logged="${boxes_logged:-yes}"

box_said() {  # box_said CAPTION TEXT
  [ "$boxes_logged" = yes ] || return 0
  box_was "$@"
}

warning_said() {  # warning_said CAPTION TEXT: a box with the warning icon, as the shell shows
  [ "$boxes_logged" = yes ] || return 0
  grep -qxF "$1	warning	$2" "$work/boxes.log"
}

no_box_was_shown() {
  [ "$boxes_logged" = yes ] || return 0
  [ ! -s "$work/boxes.log" ]
}

# Waits for the end by itself, about ten seconds after the first frame (the
# window appeared at SHOWN_MS), with status 0, the desktop's size back and
# nothing of the program left running.
ends_by_itself_after() {  # ends_by_itself_after SHOWN_MS
  wait_for_end 20
  check "it ends with status 0" [ "$exit_status" -eq 0 ]
  # A busy machine may show the window to the test a second or two after the
  # first frame, so the run is at least nine seconds from the start and at
  # most thirteen from the window's showing.
  local seconds=$(((ended_ms - $1) / 1000)) from_start=$(((ended_ms - started_ms) / 1000))
  echo "  ran $seconds s after the window appeared, $from_start s after the start"
  check "it ends by itself about ten seconds after its first frame" [ "$from_start" -ge 9 -a "$seconds" -le 13 ]
  check "the desktop's size ($desktop) is back within a second" desktop_is_back
  check "nothing of it is left running" within_ms 1000 nothing_left_running
}

# runs on: xvfb xorg wine wine_xorg
case_ends_by_itself() {
  start_pomrel
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  local shown_ms
  shown_ms=$(now_ms)
  check "the window is full screen" is_fullscreen "$window"
  check "the screen is 800 x 600 while it runs" screen_is 800x600
  check "the quad shows the picture" eventually 8 shows_picture "$window"
  ends_by_itself_after "$shown_ms"
  check "the sound is the module, not silence" sound_is_music
  check "the sound plays without a gap" sound_uninterrupted
  check "no message box was shown" no_box_was_shown
  check "the loader logged the picture" grep -qF "(zolt) loading file: quorvane.bmp into texture" "$work/stdout.log"
}

# Does what the user does (WHAT, by COMMAND WINDOW) and checks that the
# program ends with status 0 within two seconds, the desktop's size back.
ends_at_once_on() {  # ends_at_once_on WINDOW WHAT COMMAND...
  local window="$1" what="$2" done_ms
  shift 2
  done_ms=$(now_ms)
  "$@" "$window"
  wait_for_end 5
  echo "  ended $((ended_ms - done_ms)) ms after $what began"
  check "$what ends it with status 0" [ "$exit_status" -eq 0 ]
  check "$what ends it at once" [ $((ended_ms - done_ms)) -lt 2000 ]
  check "the desktop's size ($desktop) is back within a second" desktop_is_back
}

# The same two seconds into the run.
ends_at_once_after() {  # ends_at_once_after WHAT COMMAND...
  start_pomrel
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  sleep 2
  ends_at_once_on "$window" "$@"
}

press_escape() { press_key "$1" Escape; }

# runs on: xvfb xorg wine wine_xorg
case_escape() { ends_at_once_after "Escape" press_escape; }

# runs on: xvfb wine
case_close_box() { ends_at_once_after "the close box" "$tools/close-window"; }

# Another X client destroys the window, as a window manager that misbehaves
# might: the program ends as after the close box.
close_from_outside() { xdotool windowclose "$1"; }

# runs on: xvfb xorg
case_closed_from_outside() { ends_at_once_after "destroying the window from outside" close_from_outside; }

# The close box of the ordinary window that F1 made.
# runs on: xorg wine_xorg
case_close_box_windowed() {
  start_pomrel
  local first windowed
  first="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  sleep 1
  windowed="$(toggle_from "$first")" || { fail "F1 makes an ordinary window"; return; }
  check "it is an ordinary window on the desktop ($desktop)" is_windowed "$windowed"
  check "the screen has the desktop's size again" screen_is "$desktop"
  sleep 1
  ends_at_once_on "$windowed" "the close box" "$tools/close-window"
}

# Full screen in the 800 x 600 mode, or an ordinary window with an
# 800 x 600 client on the desktop; the picture in either.
shows_state() {  # shows_state full|windowed WINDOW
  local client
  client="$(client_box "$2" | cut -d' ' -f1-2)"
  if [ "$1" = full ]; then
    check "  full screen: the screen is 800 x 600" screen_is 800x600
    check "  full screen: the window covers it" is_fullscreen "$2"
  else
    check "  windowed: the screen is the desktop's $desktop" screen_is "$desktop"
    check "  windowed: an ordinary window" is_windowed "$2"
    check "  windowed: its client is 800 x 600 (is $client)" [ "$client" = "800 600" ]
  fi
  check "  the picture is shown" eventually 8 shows_picture "$2"
}

# F1 five times on a desktop with a window manager. The wall clock the
# presentation counts stands still meanwhile (tests/e2e/held_clock.c), so
# that a slow machine still makes all five rebuilds within its ten seconds.
# runs on: xorg wine_xorg
case_toggle_five() {
  start_window_manager || { fail "the window manager starts"; return; }
  pomrel_preload="$tools/held-clock.so"
  pomrel_env=(HELD_CLOCK_RELEASE_FILE="$work/release-clock")
  start_pomrel
  local window press state=full
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  sleep 1
  echo "  at the start:"
  shows_state full "$window"
  for press in 1 2 3 4 5; do
    window="$(toggle_from "$window")" || { fail "F1 number $press makes a new window"; return; }
    [ "$state" = full ] && state=windowed || state=full
    echo "  after F1 number $press:"
    shows_state "$state" "$window"
  done
  touch "$work/release-clock"
  wait_for_end 25
  check "it still ends by itself with status 0" [ "$exit_status" -eq 0 ]
  check "the desktop's size is back within a second" desktop_is_back
  check "the pictures were loaded six times" [ "$(grep -c 'loading file: quorvane.bmp' "$work/stdout.log")" -eq 6 ]
}

# A display without an 800 x 600 mode: the box, and a window whose outer
# size, not its client, is 800 x 600, on the unchanged desktop.
# runs on: xorg_without_800x600 wine_xorg_without_800x600
case_mode_missing() {
  start_pomrel
  dismiss_box "Error" || fail "the mode switch's box appears"
  check "the box says the switch failed" warning_said "Error" 'Mode Switch Failed.\nRunning In Windowed Mode.'
  local window client
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  client="$(client_box "$window" | cut -d' ' -f1-2)"
  check "the window is the unadjusted one: its client is 792 x 573 (is $client)" [ "$client" = "792 573" ]
  check "the screen keeps the desktop's size" screen_is "$desktop"
  check "the picture is shown" eventually 8 shows_picture "$window"
  wait_for_end 20
  check "it still ends by itself with status 0" [ "$exit_status" -eq 0 ]
  check "the desktop's size is still there" screen_is "$desktop"
}

# The X server of a Wayland desktop (XWayland under weston, one 1920 x 1080
# output). The mode switch is accepted, since the size is in its list, but
# XWayland changes the size only for what its client itself sees; the window
# manager makes the full-screen window cover the whole output, and the
# presentation draws into all of it.
# runs on: weston
case_wayland_desktop() {
  start_pomrel
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  local shown_ms
  shown_ms=$(now_ms)
  check "the window covers the whole output" eventually 5 \
    eval '[ "$(window_geometry "$window")" = "${desktop}+0+0" ]'
  viewport_width="${desktop%x*}"
  viewport_height="${desktop#*x}"
  check "the quad shows the picture" eventually 8 shows_picture "$window"
  ends_by_itself_after "$shown_ms"
  check "no message box was shown" no_box_was_shown
}

# The window cannot be made once the mode has changed (no OpenGL library):
# as written, the changed mode stays while the program still runs, here
# while its box is up, and the desktop's size is back once it has ended.
# runs on: xorg
case_window_fails_after_the_switch() {
  pomrel_env=(SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1)
  start_pomrel
  check "the box is on the screen" eventually 10 box_on_screen "Error"
  check "the screen keeps the changed size while the box is up" screen_is 800x600
  dismiss_box "Error" || fail "the box can be dismissed"
  check "the box says the window could not be made" warning_said "Error" "Error Creating OpenGL Window"
  wait_for_end 10
  check "it ends with status 0" [ "$exit_status" -eq 0 ]
  check "the desktop's size ($desktop) is back within a second" desktop_is_back
  check "nothing of it is left running" within_ms 1000 nothing_left_running
}

# Killed, or crashed, while full screen: the desktop's size comes back all the same.
ended_by_signal() {  # ended_by_signal SIGNAL
  start_pomrel
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  sleep 1
  check "the screen is 800 x 600" screen_is 800x600
  kill "-$1" "$pid"
  wait_for_end 5
  check "it ended by SIG$1" [ "$exit_status" -eq $((128 + $(kill -l "$1"))) ]
  check "the desktop's size ($desktop) is back within a second" desktop_is_back
  check "nothing of it is left running" within_ms 1000 nothing_left_running
}

# runs on: xorg
case_killed() { ended_by_signal KILL; }
# runs on: xorg
case_crashed() { ended_by_signal SEGV; }

# runs on: xvfb wine
case_toggle() {
  start_pomrel
  local first second third
  first="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  sleep 1
  check "the first window is full screen" is_fullscreen "$first"
  second="$(toggle_from "$first")" || { fail "F1 makes a new window"; return; }
  check "the new window is an ordinary window" is_windowed "$second"
  check "the picture is still shown" eventually 8 shows_picture "$second"
  third="$(toggle_from "$second")" || { fail "F1 again makes another window"; return; }
  check "it is full screen again" is_fullscreen "$third"
  check "the picture is shown again" eventually 8 shows_picture "$third"
  wait_for_end 20
  check "it still ends by itself with status 0" [ "$exit_status" -eq 0 ]
  check "no audio box after the rebuilds" no_box_was_shown
  check "the sound plays on through both rebuilds" sound_uninterrupted
  check "the pictures were loaded three times" [ "$(grep -c 'loading file: quorvane.bmp' "$work/stdout.log")" -eq 3 ]
}

# runs on: xvfb xorg wine
case_missing_picture() {
  rm "$work/quorvane.bmp"
  start_pomrel
  check "the loader's box is on the screen" eventually 10 box_on_screen "(zolt) Load"
  dismiss_box "(zolt) Load" || fail "the loader's box appears"
  check "the box names the file" box_said "(zolt) Load" "Could not open file: quorvane.bmp"
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  check "the quad is drawn white and untextured" eventually 8 shows_white_quad "$window"
  wait_for_end 20
  check "it still ends by itself with status 0" [ "$exit_status" -eq 0 ]
  check "the music still plays" sound_is_music
  check "the loader logged the failed open" grep -qF "(zolt) sorry, couldnt open quorvane.bmp!" "$work/stdout.log"
}

# runs on: xvfb wine
case_missing_module() {
  rm "$work/VELKO.IT"
  start_pomrel
  dismiss_box "Bass error" || fail "the music's box appears"
  check "the box says the file could not be opened" box_said "Bass error" "The file could not be opened."
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  check "the picture is shown in silence" eventually 8 shows_picture "$window"
  wait_for_end 20
  check "it still ends by itself with status 0" [ "$exit_status" -eq 0 ]
}

# Runs the case named $1 and reports the logs when it failed.
run_case() {
  declare -F "case_$1" >/dev/null || { echo "no case $1"; exit 2; }
  "case_$1"
  if [ "$failures" -ne 0 ]; then
    echo "--- stdout"; tail -n 30 "$work/stdout.log"
    echo "--- stderr"; grep -v '^ALSA lib' "$work/stderr.log" | tail -n 30
    [ "$boxes_logged" = yes ] && { echo "--- boxes"; cat "$work/boxes.log"; }
    echo "--- windows"; xwininfo -root -children 2>/dev/null | grep '^ *0x' | head -n 20
    exit 1
  fi
}
