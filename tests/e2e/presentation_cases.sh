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
  wait_for_end 5 || { fail "$what ends it"; return; }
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
    check "  windowed: its frame stands at the top left of the work area" frame_at_work_area_corner "$2"
  fi
  check "  the picture is shown" eventually 8 shows_picture "$2"
}

# Where the window made at (0, 0) stands: its frame (a window manager's, or
# the window itself) at the work area's top left corner, with nothing of the
# desktop above or beside it.
frame_at_work_area_corner() {
  local area corner
  area="$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= \([0-9]*\), \([0-9]*\),.*/+\1+\2/p')"
  corner="$(window_geometry "$(top_level_of "$1")" | sed 's/^[0-9]*x[0-9]*//')"
  echo "  the frame's corner is at $corner, the work area's at ${area:-+0+0}"
  [ "$corner" = "${area:-+0+0}" ]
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
case_desktop() {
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
  check "one process reads as the program, the guard as itself" one_process_reads_as_the_program
  kill "-$1" "$pid"
  wait_for_end 5
  check "it ended by SIG$1" [ "$exit_status" -eq $((128 + $(kill -l "$1"))) ]
  check "the desktop's size ($desktop) is back within a second" desktop_is_back
  check "nothing of it is left running" within_ms 1000 nothing_left_running
}

# What ps and top show: one process whose command line is the program's
# (as this case started it), and the display guard under its own name and its
# display, in both its command line and its process name.
one_process_reads_as_the_program() {
  local as_program as_guard
  as_program="$(processes_on_this_display_whose_command_is "$pomrel" | wc -l)"
  as_guard="$(guards_of_this_display | wc -l)"
  echo "  $as_program processes read as $pomrel, $as_guard as \"display-guard $DISPLAY\""
  [ "$as_program" -eq 1 ] && [ "$as_guard" -eq 1 ]
}

# runs on: xorg
case_killed() { ended_by_signal KILL; }
# runs on: xorg
case_crashed() { ended_by_signal SEGV; }

one_guard_of_this_display() { [ "$(guards_of_this_display | wc -l)" -eq 1 ]; }

# Killed before its first change of the mode, held where it opens its
# display: its guard, there from its start, was told of no change, so it
# leaves the screen as another client set it meanwhile, and ends with it.
# runs on: xorg
case_killed_before_the_change() {
  pomrel_preload="$tools/held-display.so"
  pomrel_env=(HELD_DISPLAY_RELEASE_FILE="$work/release-display")
  start_pomrel
  check "its guard runs before it opens its display" eventually 5 one_guard_of_this_display
  check "the screen still has the desktop's size" screen_is "$desktop"
  xrandr -s 800x600
  check "another client has set the screen to 800 x 600" screen_is 800x600
  kill -KILL "$pid"
  wait_for_end 5
  check "it ended by SIGKILL" [ "$exit_status" -eq $((128 + $(kill -l KILL))) ]
  check "nothing of it is left running" within_ms 1000 nothing_left_running
  check "the screen keeps the size the other client set" screen_is 800x600
}

# Runs pomrel under strace with DISPLAY as given ("unset": without it) and
# says whether it started a guard, which names itself with prctl. A program
# that runs on once its guard has started (the display of the case's) is
# ended there.
started_a_guard() {  # started_a_guard unset|DISPLAY_NAME
  local trace="$work/guard.trace" display=(DISPLAY="$1") tracer i
  [ "$1" = unset ] && display=(-u DISPLAY)
  rm -f "$trace"
  (cd "$work" && exec env "${display[@]}" "${pomrel_audio[@]}" \
    strace -f -qq -e trace=execve,prctl -o "$trace" "$pomrel" >/dev/null 2>&1) &
  tracer=$!
  for i in $(seq 1 100); do
    grep -qF 'PR_SET_NAME, "display-guard"' "$trace" 2>/dev/null && break
    kill -0 "$tracer" 2>/dev/null || break
    sleep 0.1
  done
  kill "$(head -n 1 "$trace" | cut -d' ' -f1)" 2>/dev/null
  wait "$tracer"
  grep -qF 'PR_SET_NAME, "display-guard"' "$trace"
}
no_guard_started() { ! started_a_guard "$1"; }

# A program with no screen to guard starts no guard: DISPLAY unset, empty, or
# naming a display that no server serves. With the case's display it starts
# one, the control.
# runs on: xvfb
case_no_guard_without_a_screen() {
  check "with DISPLAY=$DISPLAY it starts a guard" started_a_guard "$DISPLAY"
  local display
  for display in unset "" :65535; do
    check "with DISPLAY ${display:-empty} it starts none" no_guard_started "$display"
  done
}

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

# The full-screen window asks the window manager for the full-screen state,
# which keeps a desktop's panels and other windows under it; the ordinary
# window F1 makes does not, and the one after it asks again.
# runs on: xvfb xorg xorg_openbox
case_fullscreen_state() {
  start_desktop_window_manager || { fail "the window manager starts"; return; }
  start_pomrel
  local first second third
  first="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  check "the full-screen window is in the full-screen state" eventually 3 in_fullscreen_state "$first"
  second="$(toggle_from "$first")" || { fail "F1 makes a new window"; return; }
  check "the F1 window is not" eventually 3 not_in_fullscreen_state "$second"
  third="$(toggle_from "$second")" || { fail "F1 again makes another window"; return; }
  check "the window of F1 again is in it again" eventually 3 in_fullscreen_state "$third"
  ends_at_once_on "$third" "Escape" press_escape
}

# A desktop with a panel over the top of the screen (tint2, above ordinary
# windows): the presentation is full screen over it, and where the panel
# lies the screen shows the presentation, not the panel; once it has ended
# the panel is seen again. openbox keeps an undecorated window of the
# screen's size over its panels as it keeps a full-screen one, so this holds
# what is seen; case_fullscreen_state holds the state asked for.
# runs on: xorg_openbox
case_panel_under_the_presentation() {
  start_desktop_window_manager || { fail "the window manager starts"; return; }
  start_panel || { fail "the panel starts"; return; }
  check "the panel is seen on the desktop" eventually 5 panel_is_seen
  start_pomrel
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  check "the presentation covers the screen" eventually 5 covers_the_screen "$window"
  check "the picture is shown" eventually 8 shows_picture "$window"
  check "the panel's strip shows the presentation" eventually 3 panel_is_covered
  ends_at_once_on "$window" "Escape" press_escape
  check "the panel is seen again" eventually 5 panel_is_seen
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

# The log as it happens: with standard output and standard error in one
# pipe, each line comes when it is printed, not when the program ends, in
# the order it was printed. A cut PNG as the picture puts libpng's error on
# standard error between the loader's lines.
# runs on: xvfb wine
case_log_as_it_happens() {
  convert "$work/quorvane.bmp" "PNG24:$work/quorvane.png"
  head -c 3000 "$work/quorvane.png" >"$work/quorvane.bmp"
  pomrel_output=one_pipe
  start_pomrel
  local expected
  expected="$(printf '%s\n' "(zolt) loading file: quorvane.bmp into texture 1" \
    "(png) width: 512, height: 512, bpp: 24" "libpng error: Read Error" \
    "(zolt) loading file: boat.bmp into texture 2" \
    "(bmp) filesize: 196662, width: 256, height: 256, bpp: 24")"
  check "the loader's and libpng's lines come while it runs" eventually 8 \
    eval '[ "$(log_lines)" = "$expected" ] && kill -0 "$pid"'
  wait_for_end 20 || { fail "it ends by itself"; return; }
  local last
  last="$(log_lines_timed | tail -n 1 | cut -d' ' -f1)"
  echo "  the last of them came $((last - started_ms)) ms after the start, the end $((ended_ms - started_ms)) ms"
  check "they came in the order they were printed" [ "$(log_lines)" = "$expected" ]
  check "they came long before the end" [ $((ended_ms - last)) -ge 5000 ]
}
log_lines_timed() { grep -E '^[0-9]+ (\((zolt|png|bmp)\)|libpng )' "$work/output.timed"; }
log_lines() { log_lines_timed | cut -d' ' -f2-; }

# --- the boxes of a fault, on each desktop -----------------------------------
# Each case is a fault, run on each desktop it lists (Xvfb without a window
# manager, Xorg with openbox and with xfwm4, and the Windows program under
# Wine): the table of faults and desktops. weston (10.0.1) is not among them:
# on a machine busy with other work it now and then puts the full-screen
# window over the first box, and gives the keyboard back seconds after a
# box has gone, both its own doing (docs/deviations.md). Every box
# is judged as the user sees it: on the screen over the full-screen window,
# in the middle of the screen as it is while switched, and gone at Return
# pressed wherever the keyboard is. After the last box the presentation is
# back over the whole screen with nothing over it, and Escape, pressed
# wherever the keyboard is, ends it.

boxes_then_the_presentation() {  # boxes_then_the_presentation picture|white_quad CAPTION|TEXT...
  local shows="$1" box_shown caption text n=0 box window
  shift
  start_desktop_window_manager || { fail "the window manager starts"; return; }
  start_pomrel
  for box_shown in "$@"; do
    n=$((n + 1))
    caption="${box_shown%%|*}"
    text="${box_shown#*|}"
    box="$(next_box "$n" "$caption")" || { fail "box $n ($caption) appears"; return; }
    echo "  box $n, \"$caption\":"
    check "  it says \"$text\"" box_said "$caption" "$text"
    check "  it is seen over the presentation" eventually 3 box_is_seen "$box"
    check "  it lies in the middle of the screen" box_is_centred "$box"
    press_where_the_keyboard_is Return
    check "  it has the keyboard: Return dismisses it" box_dismissed "$n" "$box"
  done
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  if [ "$compositor_places_windows" = yes ]; then
    viewport_width="${desktop%x*}"
    viewport_height="${desktop#*x}"
  else
    check "the screen is still switched to 800 x 600" screen_is 800x600
  fi
  echo "  then the presentation:"
  check "  it covers the screen" eventually 5 covers_the_screen "$window"
  check "  nothing lies over it" eventually 5 nothing_over "$window"
  check "  it shows what it should" eventually 8 "shows_$shows" "$window"
  check "  it has the keyboard again" eventually 5 has_the_keyboard "$window"
  ends_at_once_on "$window" "Escape where the keyboard is" press_escape_where_the_keyboard_is
}
press_escape_where_the_keyboard_is() { press_where_the_keyboard_is Escape; }

# No sound device: the device's box, then the load's.
without_sound_device() { pomrel_audio=(SDL_AUDIODRIVER=nonexistent); }

# runs on: xvfb xorg_openbox xorg_xfwm4 wine
case_boxes_without_sound_device() {
  without_sound_device
  boxes_then_the_presentation picture "Bass error!|Can't init bass :/" \
    "Bass error|BASS_Init has not been successfully called."
}

# Started from a folder without the presentation's files: a box for each
# picture, then the module's; the quad stays white.
# runs on: xvfb xorg_openbox xorg_xfwm4 wine
case_boxes_from_another_folder() {
  pomrel_folder="$work/another-folder"
  mkdir -p "$pomrel_folder"
  boxes_then_the_presentation white_quad "(zolt) Load|Could not open file: quorvane.bmp" \
    "(zolt) Load|Could not open file: boat.bmp" "Bass error|The file could not be opened."
}

# One box: the first picture is missing. Under Wine on openbox a box that
# follows another at once may lose to the window Wine activates again when
# the first goes, so there the table holds the one box.
# runs on: wine_xorg_openbox
case_box_of_a_missing_picture() {
  rm "$work/quorvane.bmp"
  boxes_then_the_presentation white_quad "(zolt) Load|Could not open file: quorvane.bmp"
}

# Runs the case named $1 and reports the logs when it failed.
run_case() {
  declare -F "case_$1" >/dev/null || { echo "no case $1"; exit 2; }
  "case_$1"
  if [ "$failures" -ne 0 ]; then
    echo "--- stdout"; tail -n 30 "$work/stdout.log"
    echo "--- stderr"; grep -v '^ALSA lib' "$work/stderr.log" | tail -n 30
    [ -f "$work/output.timed" ] && { echo "--- both, as they came"; tail -n 30 "$work/output.timed"; }
    [ "$boxes_logged" = yes ] && { echo "--- boxes"; cat "$work/boxes.log"; }
    echo "--- windows"; xwininfo -root -children 2>/dev/null | grep '^ *0x' | head -n 20
    exit 1
  fi
}
