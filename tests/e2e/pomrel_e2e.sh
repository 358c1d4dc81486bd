#!/usr/bin/env bash
# End-to-end cases for the real pomrel on an X display (run under scripts/with-xvfb):
#   pomrel_e2e.sh CASE POMREL PRESENTATION_DIR TOOLS_DIR
# CASE is one of the functions named case_* below.
set -u
case_name="$1"
pomrel="$2"
presentation="$3"
tools="$4"

work="$(mktemp -d /tmp/pomrel-e2e.XXXXXX)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp "$presentation"/quorvane.bmp "$presentation"/boat.bmp "$presentation"/VELKO.IT "$work"/

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
check() {  # check DESCRIPTION COMMAND...
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else fail "$what"; fi
}

now_ms() { date +%s%3N; }

# Retries a condition for up to $1 seconds: frames and rebuilds take longer on a loaded machine.
eventually() {
  local limit="$1" i
  shift
  for i in $(seq 1 $((limit * 2))); do
    "$@" && return 0
    sleep 0.5
  done
  "$@"
}

start_pomrel() {
  : >"$work/boxes.log"
  (cd "$work" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
    POMREL_MESSAGEBOX_LOG="$work/boxes.log" exec "$pomrel" >"$work/stdout.log" 2>"$work/stderr.log") &
  pid=$!
  started_ms=$(now_ms)
}

# Prints the id of the newest mapped top-level window with this exact name.
# (xwininfo reads UTF-8 window names, which SDL's message boxes carry and
# xdotool's name search does not match.)
window_named() {
  local id="" candidate
  for candidate in $(xwininfo -root -children 2>/dev/null |
    awk -v name="\"$1\":" 'index($0, name) { print $1 }'); do
    xwininfo -id "$candidate" 2>/dev/null | grep -q "Map State: IsViewable" && id="$candidate"
  done
  [ -n "$id" ] && echo "$id"
}

# Like window_named, waiting up to 10 s for the window.
find_window() {
  local i
  for i in $(seq 1 100); do
    window_named "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Prints the id of the pomrel window once it is another than $1, waiting up to 10 s.
find_new_window() {
  local previous="$1" id i
  for i in $(seq 1 100); do
    id="$(window_named 'pomrel!')" && [ "$id" != "$previous" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "  no new window; pomrel $(kill -0 "$pid" 2>/dev/null && echo is still running || echo has ended)" >&2
  return 1
}

# Waits up to $1 seconds for pomrel to end; sets exit_status and ended_ms.
wait_for_end() {
  local limit="$1" i
  for i in $(seq 1 $((limit * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      ended_ms=$(now_ms)
      wait "$pid"
      exit_status=$?
      pid=""
      return 0
    fi
    sleep 0.1
  done
  exit_status=-1
  return 1
}

# True when the window shows quorvane.bmp where the quad lies: the quad spans
# about columns 193-814 (cut at 800) and rows 145-548 of the 800 x 600 client.
shows_picture() {
  local window="$1" shot="$work/shot-$RANDOM.png"
  import -window "$window" "$shot" 2>/dev/null || return 1
  convert "$shot" -crop 580x380+210+160 +repage "$work/seen.png"
  convert "$work/quorvane.bmp" -resize 621x404\! -crop 580x380+17+15 +repage "$work/expected.png"
  local error
  error="$(compare -metric RMSE "$work/seen.png" "$work/expected.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')"
  echo "  picture difference (RMSE): $error"
  awk -v e="$error" 'BEGIN { exit !(e < 0.06) }'
}

# True when the quad region is plain white and the corner outside it black.
shows_white_quad() {
  local window="$1" shot="$work/white.png"
  import -window "$window" "$shot" 2>/dev/null || return 1
  local inside outside
  inside="$(convert "$shot" -crop 580x380+210+160 -format '%[fx:mean]' info:)"
  outside="$(convert "$shot" -crop 150x100+10+10 -format '%[fx:mean]' info:)"
  echo "  quad mean $inside, corner mean $outside"
  awk -v i="$inside" -v o="$outside" 'BEGIN { exit !(i > 0.97 && o < 0.03) }'
}

sound_value() { "$tools/sound-check" "$work/sound.raw" | sed -n "s/^$1=//p"; }

sound_is_music() {
  [ -s "$work/sound.raw" ] || return 1
  local rms
  rms="$(sound_value rms)"
  echo "  sound rms $rms"
  awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }'
}

sound_uninterrupted() {
  local gap
  gap="$(sound_value longest_gap_ms)"
  echo "  longest silent gap ${gap} ms"
  [ "$gap" -lt 400 ]
}

box_was() {  # box_was CAPTION TEXT
  grep -qxF "$1	0	$2" "$work/boxes.log"
}

dismiss_box() {  # dismiss_box CAPTION
  local box
  box="$(find_window "$1")" || return 1
  xdotool windowfocus --sync "$box" key --window "$box" Return 2>/dev/null || xdotool key Return
}

case_ends_by_itself() {
  start_pomrel
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  local shown_ms
  shown_ms=$(now_ms)
  sleep 1
  check "the quad shows the picture" eventually 5 shows_picture "$window"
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
  xdotool key --window "$window" Escape
  wait_for_end 5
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
  check "the close box ends it with status 0" [ "$exit_status" -eq 0 ]
  check "the close box ends it at once" [ $((ended_ms - closed_ms)) -lt 2000 ]
}

# Without a window manager a full-screen window is the 800 x 600 screen itself
# at (0, 0); an ordinary window's client area sits inside its frame.
window_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x "," y }'
}
is_fullscreen() { [ "$(window_origin "$1")" = "0,0" ]; }
is_windowed() { [ "$(window_origin "$1")" != "0,0" ]; }

case_toggle() {
  start_pomrel
  local first second third
  first="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  sleep 1
  check "the first window is full screen" is_fullscreen "$first"
  xdotool key F1
  second="$(find_new_window "$first")" || { fail "F1 makes a new window"; return; }
  check "the new window is an ordinary window" is_windowed "$second"
  check "the picture is still shown" eventually 5 shows_picture "$second"
  xdotool key F1
  third="$(find_new_window "$second")" || { fail "F1 again makes another window"; return; }
  check "it is full screen again" is_fullscreen "$third"
  check "the picture is shown again" eventually 5 shows_picture "$third"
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
  check "the quad is drawn white and untextured" eventually 5 shows_white_quad "$window"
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
  check "the picture is shown in silence" eventually 5 shows_picture "$window"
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
