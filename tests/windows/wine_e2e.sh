#!/usr/bin/env bash
# End-to-end cases for the Windows program under Wine on an X display (run
# under scripts/with-xvfb), checked as the Linux program's are:
#   wine_e2e.sh CASE PACKAGE_ZIP TOOLS_DIR WINE_PREFIX
# The package is unzipped into the work folder and its pomrel.exe runs there.
# The sound goes through ALSA's file plugin into a WAV file. CASE is one of
# the functions named case_* below.
set -u
case_name="$1"
package_zip="$2"
tools="$3"
prefix="$4"

unpacked="$(mktemp -d /tmp/pomrel-package.XXXXXX)"
unzip -q "$package_zip" -d "$unpacked" || { echo "cannot unzip $package_zip"; exit 1; }
presentation="$unpacked"
. "$(dirname "$0")/../e2e/e2e_lib.sh"
sound_file="$work/sound.wav"
. "$(dirname "$0")/wine_env.sh" "$prefix"
cp "$unpacked/pomrel.exe" "$unpacked/README.txt" "$work/"
rm -rf "$unpacked"
pomrel="$work/pomrel.exe"
pomrel_prefix=("$wine")
use_alsa_capture "$work/home" "$sound_file"

# Without a window manager Wine draws an ordinary window's frame inside the
# window's X window: a 4-pixel border on every side and a 19-pixel caption.
client_box() {
  local width height
  read -r width height <<<"$(xwininfo -id "$1" | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')"
  if is_fullscreen "$1"; then
    echo "$width $height 0 0"
  else
    echo "$((width - 8)) $((height - 27)) 4 23"
  fi
}

# Wine keeps a server and its desktop process for each prefix; every case
# leaves none behind for the next.
end_wine() {
  cleanup
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
}
trap end_wine EXIT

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
  check "the sound is the module" sound_is_music
  check "the sound plays without a gap" sound_uninterrupted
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
  check "the sound plays on through both rebuilds" sound_uninterrupted
  check "the pictures were loaded three times" [ "$(grep -c 'loading file: quorvane.bmp' "$work/stdout.log")" -eq 3 ]
}

case_missing_picture() {
  rm "$work/quorvane.bmp"
  start_pomrel
  dismiss_box "(zolt) Load" || fail "Windows' own box appears with the loader's caption"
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
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  check "the picture is shown in silence" eventually 8 shows_picture "$window"
  wait_for_end 20
  check "it still ends by itself with status 0" [ "$exit_status" -eq 0 ]
}

case_no_sound_device() {
  use_alsa_capture "$work/home" none
  start_pomrel
  dismiss_box "Bass error!" || fail "the box 'Can't init bass :/' appears"
  dismiss_box "Bass error" || fail "the load's box follows"
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  check "the picture is shown" eventually 8 shows_picture "$window"
  wait_for_end 25
  check "it still ends by itself with status 0" [ "$exit_status" -eq 0 ]
  check "nothing was played" [ ! -s "$sound_file" ]
}

declare -F "case_$case_name" >/dev/null || { echo "no case $case_name"; exit 2; }
"case_$case_name"
if [ "$failures" -ne 0 ]; then
  echo "--- stdout"; tail -n 30 "$work/stdout.log"
  echo "--- stderr"; tail -n 30 "$work/stderr.log"
  echo "--- windows"; xwininfo -root -children 2>/dev/null | grep '^ *0x' | head -n 20
  exit 1
fi
