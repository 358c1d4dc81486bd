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

no_box_was_shown() {
  [ "$boxes_logged" = yes ] || return 0
  [ ! -s "$work/boxes.log" ]
}

case_ends_by_itself() {
  start_pomrel
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  local shown_ms
  shown_ms=$(now_ms)
  check "the window is full screen" is_fullscreen "$window"
  check "the quad shows the picture" eventually 8 shows_picture "$window"
  wait_for_end 20
  check "it ends with status 0" [ "$exit_status" -eq 0 ]
  local seconds=$(((ended_ms - shown_ms) / 1000))
  echo "  ran $seconds s after the window appeared"
  check "it ends by itself about ten seconds after its first frame" [ "$seconds" -ge 9 -a "$seconds" -le 13 ]
  check "the sound is the module, not silence" sound_is_music
  check "the sound plays without a gap" sound_uninterrupted
  check "no message box was shown" no_box_was_shown
  check "the loader logged the picture" grep -qF "(zolt) loading file: quorvane.bmp into texture" "$work/stdout.log"
}

# Two seconds into the run, does what the user does (WHAT, by COMMAND WINDOW)
# and checks that the program ends with status 0 within two seconds.
ends_at_once_after() {  # ends_at_once_after WHAT COMMAND...
  local what="$1"
  shift
  start_pomrel
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  sleep 2
  local done_ms
  done_ms=$(now_ms)
  "$@" "$window"
  wait_for_end 5
  echo "  ended $((ended_ms - done_ms)) ms after $what began"
  check "$what ends it with status 0" [ "$exit_status" -eq 0 ]
  check "$what ends it at once" [ $((ended_ms - done_ms)) -lt 2000 ]
}

press_escape() { press_key "$1" Escape; }

case_escape() { ends_at_once_after "Escape" press_escape; }

case_close_box() { ends_at_once_after "the close box" "$tools/close-window"; }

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

case_missing_picture() {
  rm "$work/quorvane.bmp"
  start_pomrel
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
