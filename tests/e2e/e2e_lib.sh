# Helpers shared by the end-to-end scripts that drive the real pomrel on an
# X display. The sourcing script sets pomrel, presentation and tools first;
# this file makes a work folder with the presentation's three files in it
# and removes it again on exit.
work="$(mktemp -d /tmp/pomrel-e2e.XXXXXX)"
pid=""
window_manager_pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$window_manager_pid" ] && kill "$window_manager_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp "$presentation"/quorvane.bmp "$presentation"/boat.bmp "$presentation"/VELKO.IT "$work"/ || exit 1

. "$(dirname "${BASH_SOURCE[0]}")/../support/failures.sh"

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

# Retries a condition every 50 ms for up to $1 milliseconds.
within_ms() {
  local limit="$1" begun
  shift
  begun=$(now_ms)
  while [ $(($(now_ms) - begun)) -lt "$limit" ]; do
    "$@" && return 0
    sleep 0.05
  done
  "$@"
}

# The screen's size as the X server has it now, WIDTHxHEIGHT, and the mode of
# its first connected output with its place, WIDTHxHEIGHT+X+Y.
screen_size() { xrandr 2>/dev/null | sed -n 's/.* current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }
output_mode() { xrandr 2>/dev/null | sed -n 's/.* connected \(primary \)\{0,1\}\([0-9x+]*\) .*/\2/p' | head -n 1; }
screen_is() { [ "$(screen_size)" = "$1" ]; }

# Starts a window manager (openbox, with its own settings) on the display, as
# a desktop has one; it ends with the case.
start_window_manager() {
  mkdir -p "$work/window-manager"
  HOME="$work/window-manager" openbox --sm-disable >/dev/null 2>&1 &
  window_manager_pid=$!
  within_ms 10000 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

# The desktop's size, before the program runs; cases compare with it afterwards.
desktop="$(screen_size)"

desktop_output="$(output_mode)"

# The screen and its output both as they were before the run.
desktop_is_back() {
  within_ms 1000 eval '[ "$(screen_size) $(output_mode)" = "$desktop $desktop_output" ]' || {
    echo "  the screen is $(screen_size), its output $(output_mode), not $desktop, $desktop_output"
    return 1
  }
}

# Processes still running on this display, zombies aside, once the program has
# ended: the Linux layer's display guard (display-guard) must have ended
# with it.
nothing_left_running() {
  local left="" process
  for process in /proc/[0-9]*; do
    [ "$(cat "$process/comm" 2>/dev/null)" = display-guard ] || continue
    awk '/^State:/ { exit $2 == "Z" ? 0 : 1 }' "$process/status" 2>/dev/null && continue
    tr '\0' '\n' <"$process/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" &&
      left="$left ${process#/proc/}"
  done
  [ -z "$left" ] || { echo "  still running:$left"; return 1; }
}

# Extra environment (NAME=VALUE ...), libraries preloaded into pomrel beside
# the box recorder, and a command that pomrel runs under (for example another
# user's), all empty unless a case sets them.
pomrel_env=()
pomrel_preload=""
pomrel_prefix=()
# How pomrel's sound leaves it: by default into a file, through SDL's disk
# audio driver.
pomrel_audio=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw")

# The sourcing script sets box_recorder to tests/e2e/box_recorder.c's library
# where pomrel shows its boxes through SDL: each box then becomes a line of
# boxes.log ("caption<TAB>icon<TAB>text").
start_pomrel() {
  : >"$work/boxes.log"
  local preload="${box_recorder:-} ${pomrel_preload}"
  preload="$(echo $preload)"
  local preloading=()
  [ -n "$preload" ] && preloading=(LD_PRELOAD="$preload")
  (cd "$work" && exec env "${pomrel_audio[@]}" "${preloading[@]}" POMREL_BOX_RECORD="$work/boxes.log" \
    "${pomrel_env[@]}" "${pomrel_prefix[@]}" "$pomrel" \
    >"$work/stdout.log" 2>"$work/stderr.log") &
  pid=$!
  started_ms=$(now_ms)
}

# Prints the id of the newest mapped window with this exact name, a top-level
# one or, under a window manager, one inside its frame. (xwininfo reads UTF-8
# window names, which SDL's message boxes carry and xdotool's name search
# does not match.)
window_named() {
  local id="" candidate
  for candidate in $(xwininfo -root -tree 2>/dev/null |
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

# The window's X geometry as WIDTHxHEIGHT+X+Y.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w "x" h "+" x "+" y }'
}

# A full-screen window is the 800 x 600 screen itself at (0, 0); an ordinary
# window is not, though one whose outer size is 800 x 600 may lie at (0, 0)
# of a larger screen.
is_fullscreen() { [ "$(window_geometry "$1")" = "800x600+0+0" ] && screen_is 800x600; }
is_windowed() { ! is_fullscreen "$1"; }

# Where the client area lies in the window's X window, as "WIDTH HEIGHT X Y".
# Our Win32 layer gives each window an X window of its client area alone; a
# sourcing script whose windows carry their frame replaces this function.
client_box() {
  xwininfo -id "$1" | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h, 0, 0 }'
}

# The viewport the presentation draws into: 800 x 600 at the client's bottom
# left, unless a window manager gave the window another size (a sourcing
# script then sets these).
viewport_width=800
viewport_height=600

# Takes a picture of the client area of window $1 into $2, cropped to the
# middle of the quad and scaled to 580 x 380. In an 800 x 600 viewport the
# quad spans about columns 193-814 (cut at 800) and rows 145-548, and its
# middle is 580 x 380 at (210, 160); in other viewports it keeps its height
# share and its width of 1.035 viewport heights about the same centre. A
# client shorter than the viewport cuts it at the top.
quad_middle() {
  local window="$1" out="$2" shot="$work/shot-$RANDOM.png" width height x y crop
  read -r width height x y <<<"$(client_box "$window")"
  import -window "$window" "$shot" 2>/dev/null || return 1
  crop="$(awk -v w="$viewport_width" -v h="$viewport_height" -v x="$x" -v y="$y" -v ch="$height" \
    'BEGIN { printf "%dx%d+%d+%d", 580 * h / 600, 380 * h / 600, x + w / 2 - 190 * h / 600,
             y + ch - h + 160 * h / 600 }')"
  convert "$shot" -crop "$crop" +repage -resize '580x380!' "$out"
  rm -f "$shot"
}

# True when the window shows quorvane.bmp where the quad lies.
shows_picture() {
  quad_middle "$1" "$work/seen.png" || return 1
  convert "$work/quorvane.bmp" -resize 621x404\! -crop 580x380+17+15 +repage "$work/expected.png"
  local error
  error="$(compare -metric RMSE "$work/seen.png" "$work/expected.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')"
  echo "  picture difference (RMSE): $error"
  awk -v e="$error" 'BEGIN { exit !(e < 0.06) }'
}

# True when the quad region is plain white and the client's top-left corner,
# outside the quad, black.
shows_white_quad() {
  local window="$1" shot="$work/white.png" width height x y
  quad_middle "$window" "$work/quad.png" || return 1
  read -r width height x y <<<"$(client_box "$window")"
  import -window "$window" "$shot" 2>/dev/null || return 1
  local inside outside
  inside="$(convert "$work/quad.png" -format '%[fx:mean]' info:)"
  outside="$(convert "$shot" -crop "150x100+$((x + 10))+$((y + 10))" -format '%[fx:mean]' info:)"
  echo "  quad mean $inside, corner mean $outside"
  awk -v i="$inside" -v o="$outside" 'BEGIN { exit !(i > 0.97 && o < 0.03) }'
}

# Where the sound pomrel played is recorded: SDL's disk audio driver writes
# raw samples there, unless the sourcing script names another file.
sound_file="${sound_file:-$work/sound.raw}"

sound_value() { "$tools/sound-check" "$sound_file" "$work/VELKO.IT" | sed -n "s/^$1=//p"; }

# True when the recording is the module: loud enough, and with the loudness of
# a render of VELKO.IT from the recording's first sound on.
sound_is_music() {
  [ -s "$sound_file" ] || return 1
  local rms match
  rms="$(sound_value rms)"
  match="$(sound_value render_match)"
  echo "  sound rms $rms, match with a render of the module $match"
  awk -v r="$rms" -v m="$match" 'BEGIN { exit !(r > 0.01 && m > 0.9) }'
}

sound_uninterrupted() {
  local gap
  gap="$(sound_value longest_gap_ms)"
  echo "  longest silent gap ${gap} ms"
  [ "$gap" -lt 400 ]
}

box_was() {  # box_was CAPTION TEXT: a plain box, as the loader and the music show
  grep -qxF "$1	information	$2" "$work/boxes.log"
}

# True when the box with this caption lies wholly on the screen.
box_on_screen() {  # box_on_screen CAPTION
  local box geometry
  box="$(find_window "$1")" || return 1
  geometry="$(window_geometry "$box")"
  echo "  the box is at $geometry on a screen of $(screen_size)"
  awk -v g="$geometry" -v s="$(screen_size)" 'BEGIN {
    split(g, a, /[x+]/); split(s, b, /x/)
    exit !(a[3] >= 0 && a[4] >= 0 && a[3] + a[1] <= b[1] && a[4] + a[2] <= b[2]) }'
}

# Presses Return in the box with this caption until it is gone: a box that
# has only just appeared may not take keys yet.
dismiss_box() {  # dismiss_box CAPTION
  local box attempt i
  box="$(find_window "$1")" || return 1
  for attempt in 1 2 3 4 5; do
    xdotool windowfocus --sync "$box" key --window "$box" Return 2>/dev/null || xdotool key Return
    for i in $(seq 1 20); do
      [ "$(window_named "$1")" = "$box" ] || return 0
      sleep 0.1
    done
  done
  return 1
}
