#!/usr/bin/env bash
# End-to-end cases for the real pomrel on an X display (run under scripts/with-xvfb):
#   pomrel_e2e.sh CASE POMREL PRESENTATION_DIR TOOLS_DIR
# CASE is one of the functions named case_* below.
set -u
case_name="$1"
pomrel="$2"
presentation="$3"
tools="$4"

. "$(dirname "$0")/e2e_lib.sh"

case_ends_by_itself() {
  start_pomrel
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  local shown_ms
  shown_ms=$(now_ms)
  sleep 1
  check "the quad shows the picture" eventually 8 shows_picture "$window"
  wait_for_end 20
  check "it ends with status 0" [ "$exit_status" -eq 0 ]
  local seconds=$(((ended_ms - shown_ms) / 1000))
  echo "  ran $seconds s after the window appeared"
  check "it ends by itself about ten seconds after its first frame" [ "$seconds" -ge 9 -a "$seconds" -le 13 ]
  check "the sound is the module, not silence" sound_is_music
  check "the sound plays without a gap" sound_uninterrupted
  check "no message box was shown" [ ! -s "$work/boxes.log" ]
  check "the loader logged the picture" grep -qF "(zolt) loading file: quorvane.bmp into texture" "$work/stdout.log"
}

case_escape() {
  start_pomrel
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  sleep 2
  local pressed_ms
  pressed_ms=$(now_ms)
  press_key "$window" Escape
  wait_for_end 5
  echo "  ended $((ended_ms - pressed_ms)) ms after the press began"
  check "Escape ends it with status 0" [ "$exit_status" -eq 0 ]
  check "Escape ends it at once" [ $((ended_ms - pressed_ms)) -lt 2000 ]
}

case_close_box() {
  start_pomrel
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  sleep 2
  local closed_ms
  closed_ms=$(now_ms)
  "$tools/close-window" "$window"
  wait_for_end 5
  echo "  ended $((ended_ms - closed_ms)) ms after the close request"
  check "the close box ends it with status 0" [ "$exit_status" -eq 0 ]
  check "the close box ends it at once" [ $((ended_ms - closed_ms)) -lt 2000 ]
}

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
  check "no audio box after the rebuilds" [ ! -s "$work/boxes.log" ]
  check "the sound plays on through both rebuilds" sound_uninterrupted
  check "the pictures were loaded three times" [ "$(grep -c 'loading file: quorvane.bmp' "$work/stdout.log")" -eq 3 ]
}

case_missing_picture() {
  rm "$work/quorvane.bmp"
  start_pomrel
  dismiss_box "(zolt) Load" || fail "the loader's box appears"
  check "the box names the file" box_was "(zolt) Load" "Could not open file: quorvane.bmp"
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  check "the quad is drawn white and untextured" eventually 8 shows_white_quad "$window"
  wait_for_end 20
  check "it still ends by itself with status 0" [ "$exit_status" -eq 0 ]
  check "the music still plays" sound_is_music
}

case_missing_module() {
  rm "$work/VELKO.IT"
  start_pomrel
  dismiss_box "Bass error" || fail "the music's box appears"
  check "the box says the file could not be opened" box_was "Bass error" "The file could not be opened."
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  check "the picture is shown in silence" eventually 8 shows_picture "$window"
  wait_for_end 20
  check "it still ends by itself with status 0" [ "$exit_status" -eq 0 ]
}

"case_$case_name"
if [ "$failures" -ne 0 ]; then
  echo "--- stdout"; cat "$work/stdout.log" | tail -n 30
  echo "--- stderr"; cat "$work/stderr.log"
  echo "--- boxes"; cat "$work/boxes.log"
  exit 1
fi
