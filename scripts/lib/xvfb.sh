# Starts Xvfb on a display it picks itself and stops it again.
# Usage: . scripts/lib/xvfb.sh; start_xvfb 800x600x16 && ... && stop_xvfb

start_xvfb() {
  local screen="${1:-800x600x16}"
  local fifo
  fifo="$(mktemp -u /tmp/pomrel-xvfb.XXXXXX)"
  mkfifo "$fifo" || return 1
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset +extension GLX +extension RANDR \
    3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local n=""
  read -r -t 20 n <"$fifo"
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "could not start Xvfb" >&2
    kill "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    return 1
  fi
  export DISPLAY=":$n"
}

stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] || return 0
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
}
