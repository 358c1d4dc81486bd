# Helpers shared by the end-to-end scripts that drive the real pomrel on an
# X display. The sourcing script sets pomrel, presentation and tools first;
# this file makes a work folder with the presentation's three files in it
# and removes it again on exit.
work="$(mktemp -d /tmp/pomrel-e2e.XXXXXX)"
pid=""
window_manager_pid=""
panel_pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  # The window manager and the panel each lead a session of their own, with
  # their helpers in it.
  [ -n "$window_manager_pid" ] && kill -- "-$window_manager_pid" 2>/dev/null
  [ -n "$panel_pid" ] && kill -- "-$panel_pid" 2>/dev/null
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

# Starts a window manager on the display, as a desktop has one, with its own
# settings in its own home folder; it ends with the case. openbox, the
# default, or xfwm4 (Xfce's, on a session bus of its own, its compositor
# on as Xfce has it).
start_window_manager() {  # start_window_manager [openbox|xfwm4]
  local name="${1:-openbox}"
  mkdir -p "$work/window-manager"
  case "$name" in
    openbox) HOME="$work/window-manager" setsid openbox --sm-disable >/dev/null 2>&1 & ;;
    xfwm4) HOME="$work/window-manager" setsid dbus-run-session xfwm4 >/dev/null 2>&1 & ;;
    *) echo "  no window manager $name"; return 1 ;;
  esac
  window_manager_pid=$!
  within_ms 10000 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

# The window manager of the desktop the case runs on (POMREL_WINDOW_MANAGER,
# set where the case is registered), or none.
start_desktop_window_manager() {
  [ -z "${POMREL_WINDOW_MANAGER:-}" ] || start_window_manager "$POMREL_WINDOW_MANAGER"
}

# Starts a panel across the top of the screen, as desktops have one: tint2,
# 40 pixels high, above ordinary windows, reserving its strip of the work
# area, in a solid magenta the presentation never shows; it ends with the
# case. Prints nothing; panel_window holds its X window once it is up.
panel_colour="#ff00ff"
panel_window=""
start_panel() {
  mkdir -p "$work/panel"
  cat >"$work/panel/tint2rc" <<EOF_PANEL
panel_items = T
panel_position = top center horizontal
panel_size = 100% 40
panel_margin = 0 0
panel_padding = 0 0 0
panel_layer = top
panel_monitor = all
strut_policy = follow_size
autohide = 0
wm_menu = 0
panel_dock = 0
rounded = 0
border_width = 0
background_color = $panel_colour 100
border_color = $panel_colour 100
panel_background_id = 1
taskbar_mode = single_desktop
taskbar_background_id = 0
task_background_id = 0
task_active_background_id = 0
task_text = 0
task_icon = 0
EOF_PANEL
  HOME="$work/panel" setsid tint2 -c "$work/panel/tint2rc" >/dev/null 2>&1 &
  panel_pid=$!
  within_ms 10000 eval 'panel_window="$(window_named tint2)"'
}

# The share (0 to 1) of the panel's rectangle on the screen, as the screen
# shows it now, that is in the panel's colour.
panel_share_seen() {
  local shot="$work/panel-seen.png"
  screenshot "$shot" || { echo 0; return; }
  convert "$shot" -crop "$(window_geometry "$panel_window")" +repage -fuzz 10% \
    -fill white -opaque "$panel_colour" -fill black +opaque white -colorspace gray \
    -format '%[fx:mean]' info:
}
panel_is_seen() {
  local share
  share="$(panel_share_seen)"
  echo "  the panel at $(window_geometry "$panel_window"): $share of it in its colour"
  awk -v s="$share" 'BEGIN { exit !(s > 0.9) }'
}
panel_is_covered() {
  local share
  share="$(panel_share_seen)"
  echo "  the panel at $(window_geometry "$panel_window"): $share of it in its colour"
  awk -v s="$share" 'BEGIN { exit !(s < 0.01) }'
}

# True when window $1 asks for the window manager's full-screen state: its
# _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN (set by the program before the
# window is mapped, and kept by a window manager that grants it).
in_fullscreen_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_FULLSCREEN'; }
not_in_fullscreen_state() { xprop -id "$1" _NET_WM_STATE >/dev/null 2>&1 && ! in_fullscreen_state "$1"; }

# Where the user's keyboard and screen are: the display itself, or on a
# Wayland desktop the display that the compositor's seat and output are on
# (POMREL_SEAT_DISPLAY, scripts/with-weston), whose picture is what the user
# sees and whose keys go through the compositor as a user's do.
seat_display="${POMREL_SEAT_DISPLAY:-$DISPLAY}"
on_seat() { DISPLAY="$seat_display" "$@"; }
screenshot() { on_seat import -window root "$1" 2>/dev/null; }  # screenshot OUT.png

# A compositor places its windows itself and keeps the screen's size: a
# program's full-screen window covers the screen as it is.
if [ -n "${POMREL_SEAT_DISPLAY:-}" ]; then compositor_places_windows=yes; else compositor_places_windows=no; fi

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

# The processes, zombies aside, whose command line (its words joined by
# spaces) is $1. One look at the process table: on a busy machine a walk
# through /proc, a few programs per process, outlasted the program's run.
processes_whose_command_is() {
  ps -eo pid=,stat=,args= | awk -v command="$1" '
    { line = $0; sub(/^ *[0-9]+ +[^ ]+ +/, "", line); sub(/ +$/, "", line)
      if ($2 !~ /^Z/ && line == command) print $1 }'
}

# Of those, the ones started for this display (DISPLAY=$DISPLAY in their
# environment): other cases may run the same program at the same time.
processes_on_this_display_whose_command_is() {
  local process
  for process in $(processes_whose_command_is "$1"); do
    { tr '\0' '\n' <"/proc/$process/environ"; } 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" &&
      echo "$process"
  done
}

# The Linux layer's display guards of this display: "display-guard :N" in ps
# and top, by command line and by process name.
guards_of_this_display() {
  local process
  for process in $(processes_whose_command_is "display-guard $DISPLAY"); do
    [ "$(cat "/proc/$process/comm" 2>/dev/null)" = display-guard ] && echo "$process"
  done
}

# Once the program has ended, nothing of it runs on: its display guard ends
# with it.
nothing_left_running() {
  local left
  left="$(guards_of_this_display | tr '\n' ' ')"
  [ -z "$left" ] || { echo "  still running: $left"; return 1; }
}

# The folder pomrel starts in: the work folder with its three files, unless
# a case names another.
pomrel_folder=""

# Extra environment (NAME=VALUE ...), libraries preloaded into pomrel beside
# the box recorder, and a command that pomrel runs under (for example another
# user's), all empty unless a case sets them.
pomrel_env=()
pomrel_preload=""
pomrel_prefix=()
# How pomrel's sound leaves it: by default into a file, through SDL's disk
# audio driver.
pomrel_audio=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw")

# Where pomrel's standard output and standard error go: each into its file
# (stdout.log, stderr.log), or with one_pipe both into one pipe, as with
# "pomrel 2>&1 | tee log", read as the lines come: output.timed holds each
# line behind the time it came, in milliseconds.
pomrel_output=files
lines_as_they_come() {
  local line now
  while IFS= read -r line; do
    line="${line%$'\r'}"  # a Windows program ends its lines with CR LF
    now="${EPOCHREALTIME/[.,]/}"
    printf '%s %s\n' "${now:0:${#now}-3}" "$line"
  done
}

# The sourcing script sets box_recorder to tests/e2e/box_recorder.c's library
# where pomrel shows its boxes through SDL: each box then becomes a line of
# boxes.log ("caption<TAB>icon<TAB>text").
start_pomrel() {
  : >"$work/boxes.log"
  local preload="${box_recorder:-} ${pomrel_preload}"
  preload="$(echo $preload)"
  local preloading=()
  [ -n "$preload" ] && preloading=(LD_PRELOAD="$preload")
  local out="$work/stdout.log" err="$work/stderr.log"
  if [ "$pomrel_output" = one_pipe ]; then
    mkfifo "$work/output.pipe"
    lines_as_they_come <"$work/output.pipe" >"$work/output.timed" &
    out="$work/output.pipe"
    err="$work/output.pipe"
  fi
  (cd "${pomrel_folder:-$work}" && exec env "${pomrel_audio[@]}" "${preloading[@]}" POMREL_BOX_RECORD="$work/boxes.log" \
    "${pomrel_env[@]}" "${pomrel_prefix[@]}" "$pomrel" >"$out" 2>"$err") &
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

# --- boxes as a user sees them ---------------------------------------------

# The window of the root's that holds window $1: a window manager's frame,
# or the window itself.
top_level_of() {
  local window="$1" root parent
  root="$(xwininfo -root | awk '/Window id:/ { print $4 }')"
  while parent="$(xwininfo -id "$window" -tree 2>/dev/null | awk '/Parent window id:/ { print $4 }')" &&
    [ -n "$parent" ] && [ "$parent" != 0x0 ] && [ "$parent" != "$root" ]; do
    window="$parent"
  done
  echo "$window"
}

# Presses a key wherever the keyboard is, as a user does without looking.
press_where_the_keyboard_is() { on_seat xdotool keydown "$1" sleep 0.2 keyup "$1"; }

# True when the screen shows box $1 where it lies: its rectangle, frame and
# all, is not of one colour, as the presentation under it is while its boxes
# are up (no frame has been drawn yet).
box_is_seen() {
  local geometry shot="$work/box-seen.png" spread
  geometry="$(window_geometry "$(top_level_of "$1")")"
  screenshot "$shot" || return 1
  spread="$(convert "$shot" -crop "$geometry" +repage -colorspace gray \
    -format '%[fx:standard_deviation]' info:)"
  echo "  the screen in the box's rectangle $geometry: spread $spread"
  awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }'
}

# True when box $1, frame and all, lies in the middle of the screen as it is
# now, within 8 pixels each way; where a compositor places windows itself,
# wholly on the screen.
box_is_centred() {
  local width height x y screen_width screen_height
  IFS='x+' read -r width height x y <<<"$(window_geometry "$(top_level_of "$1")")"
  IFS=x read -r screen_width screen_height <<<"$(screen_size)"
  echo "  the box is ${width}x$height at ($x, $y) on a screen of $(screen_size)"
  if [ "$compositor_places_windows" = yes ]; then
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le "$screen_width" ] &&
      [ $((y + height)) -le "$screen_height" ]
    return
  fi
  local across=$((2 * x + width - screen_width)) down=$((2 * y + height - screen_height))
  [ "${across#-}" -le 16 ] && [ "${down#-}" -le 16 ]
}

# Waits up to 20 s for box number $1, captioned $2, and prints its window once
# it has stayed shown for a moment (the box before may still be going). The
# box recorder's log says when the box was asked for, since SDL may give each
# box the window of the one before; without the log every box has a window
# of its own, and those already dismissed are left out.
dismissed_boxes=()
next_box() {  # next_box N CAPTION
  local i id
  for i in $(seq 1 200); do
    if [ "$boxes_logged" != yes ] || [ "$(wc -l <"$work/boxes.log")" -ge "$1" ]; then
      if id="$(window_named "$2")" &&
        { [ "$boxes_logged" = yes ] || ! printf '%s\n' "${dismissed_boxes[@]}" | grep -qxF "$id"; }; then
        sleep 0.3
        [ "$(window_named "$2")" = "$id" ] && { echo "$id"; return 0; }
      fi
    fi
    sleep 0.1
  done
  return 1
}

# True once box number $1, window $2, is gone, or the next box was asked for.
box_dismissed() {  # box_dismissed N BOX
  local i
  for i in $(seq 1 100); do
    xwininfo -id "$2" 2>/dev/null | grep -q "Map State: IsViewable" ||
      { dismissed_boxes+=("$2"); return 0; }
    [ "$boxes_logged" = yes ] && [ "$(wc -l <"$work/boxes.log")" -gt "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# True when the keyboard is with window $1: X's input focus is the window or
# lies in the same window of the root's (its frame, a child), or the focus
# follows the pointer (PointerRoot) and the pointer is in it. No focus at all
# (None, 0) is not the window's.
has_the_keyboard() {
  local focus WINDOW=""
  focus="$(xdotool getwindowfocus -f 2>/dev/null)" || return 1
  case "$focus" in
    0 | "") return 1 ;;
    1) eval "$(xdotool getmouselocation --shell 2>/dev/null)"
       [ -n "$WINDOW" ] && [ "$WINDOW" != 0 ] || return 1
       focus="$WINDOW" ;;
  esac
  [ $(($(top_level_of "$(printf '0x%x' "$focus")"))) -eq $(($(top_level_of "$1"))) ]
}

# True when window $1 covers the screen as it is, and the screen shows the
# window's own picture there: nothing (a box, a panel) lies over it. A
# pixel counts as another when it differs by more than a tenth (the screen
# may hold the window's colours at a lower depth).
covers_the_screen() { [ "$(window_geometry "$1")" = "$(screen_size)+0+0" ]; }
nothing_over() {
  local own="$work/own.png" seen="$work/seen-screen.png" others
  import -window "$1" "$own" 2>/dev/null || return 1
  screenshot "$seen" || return 1
  convert "$seen" -crop "$(window_geometry "$1")" +repage "$seen"
  others="$(compare -metric AE -fuzz 10% "$own" "$seen" null: 2>&1)"
  echo "  pixels of the screen that are not the window's own: $others"
  [ "$others" -lt 200 ] 2>/dev/null
}
