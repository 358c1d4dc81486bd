#!/usr/bin/env bash
# Runs the clear-window example on the current X display, takes a screenshot
# of the whole display with ImageMagick and checks that the window's colour
# fills it, then ends the example with Escape.
# Usage: clear_window_screenshot.sh EXAMPLE WORKDIR
set -u
example="$1"
workdir="$2"
mkdir -p "$workdir"
shot="$workdir/clear_window.png"
rm -f "$shot"

"$example" &
pid=$!
fail() {
  echo "FAIL: $*" >&2
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit 1
}

# xdotool's own waiting search (--sync) ends with an X error when a window it
# looks at is destroyed meanwhile, as the window SDL makes to probe OpenGL
# is: the search starts again instead, for up to 20 s.
window=""
for _ in $(seq 200); do
  window="$(xdotool search --onlyvisible --name '^pomrel example$' 2>/dev/null | head -n 1)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the example's window did not appear"

# The first frame may take a while on a loaded machine: screenshots are taken
# until one shows it, for up to 20 s.
shows_magenta() {
  import -window root "$shot" || { echo "import could not take the screenshot"; return 1; }
  local point colour
  for point in 400,300 2,2 797,597; do
    colour="$(convert "$shot" -format "%[fx:int(255*p{$point}.r+0.5)],%[fx:int(255*p{$point}.g+0.5)],%[fx:int(255*p{$point}.b+0.5)]" info:)"
    if [ "$colour" != "255,0,255" ]; then
      echo "pixel $point is $colour, not magenta 255,0,255"
      return 1
    fi
  done
}
report="no screenshot taken"
for _ in $(seq 40); do
  report="$(shows_magenta)" && break
  sleep 0.5
done
[ -z "$report" ] || fail "$report"

xdotool key --window "$window" Escape
for _ in $(seq 400); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "Escape did not end the example"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the example exited with $status"
echo "the display shows the cleared colour"
