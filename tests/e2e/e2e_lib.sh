# Helpers shared by the end-to-end scripts that drive the real pomrel on an
# X display. The sourcing script sets pomrel, presentation and tools first;
# this file makes a work folder with the presentation's three files in it
# and removes it again on exit.
work="$(mktemp -d /tmp/pomrel-e2e.XXXXXX)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp "$presentation"/quorvane.bmp "$presentation"/boat.bmp "$presentation"/VELKO.IT "$work"/ || exit 1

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

# Extra environment (NAME=VALUE ...) and a command that pomrel runs under
# (for example another user's), both empty unless a case sets them.
pomrel_env=()
pomrel_prefix=()

start_pomrel() {
  : >"$work/boxes.log"
  (cd "$work" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
    POMREL_MESSAGEBOX_LOG="$work/boxes.log" "${pomrel_env[@]}" "${pomrel_prefix[@]}" "$pomrel" \
    >"$work/stdout.log" 2>"$work/stderr.log") &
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

# Like window_named, waiting up to 20 s for the window.
find_window() {
  local i
  for i in $(seq 1 200); do
    window_named "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Prints the id of the pomrel window once it is another than $1, waiting up to 10 s.
find_new_window() {
  local previous="$1" id deadline=$(($(date +%s) + 10))
  while [ "$(date +%s)" -le "$deadline" ]; do
    id="$(window_named 'pomrel!')" && [ "$id" != "$previous" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "  no new window; pomrel $(kill -0 "$pid" 2>/dev/null && echo is still running || echo has ended)" >&2
  return 1
}

# Presses a key in the pomrel window $1 the way a person does: down for a
# fifth of a second, so that frames run while it is down (a press and release
# taken in one go would leave no frame to see it), and up again well before
# the keyboard would repeat it. Without a window manager the keyboard goes
# where the focus is, so the window is focused first.
press_key() {  # press_key WINDOW KEY
  xdotool windowfocus --sync "$1" 2>/dev/null
  xdotool keydown "$2" sleep 0.2 keyup "$2"
}

# Presses F1 in the pomrel window $1 and prints the window that replaces it;
# a press that made no new window is repeated once.
toggle_from() {
  local window="$1" attempt replacement
  for attempt in 1 2; do
    press_key "$window" F1
    replacement="$(find_new_window "$window")" && { echo "$replacement"; return 0; }
    [ "$(window_named 'pomrel!')" = "$window" ] || return 1
  done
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

# Without a window manager a full-screen window is the 800 x 600 screen itself
# at (0, 0); an ordinary window's client area sits inside its frame.
window_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x "," y }'
}
is_fullscreen() { [ "$(window_origin "$1")" = "0,0" ]; }
is_windowed() { [ "$(window_origin "$1")" != "0,0" ]; }

