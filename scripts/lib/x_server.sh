# Starts an X server that picks a free display itself and names it on file
# descriptor 3 (its -displayfd 3), and stops it again. What xvfb.sh and
# xorg.sh share.
# Usage: . scripts/lib/x_server.sh; start_x_server SERVER [ARGUMENT...] && ... && stop_x_server

start_x_server() {
  local fifo n=""
  fifo="$(mktemp -u /tmp/pomrel-x-server.XXXXXX)"
  mkfifo "$fifo" || return 1
  "$@" 3>"$fifo" >/dev/null 2>&1 &
  X_SERVER_PID=$!
  read -r -t 30 n <"$fifo"
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "could not start $1" >&2
    kill "$X_SERVER_PID" 2>/dev/null
    X_SERVER_PID=""
    return 1
  fi
  export DISPLAY=":$n"
}

stop_x_server() {
  [ -n "${X_SERVER_PID:-}" ] || return 0
  kill "$X_SERVER_PID" 2>/dev/null
  wait "$X_SERVER_PID" 2>/dev/null
  X_SERVER_PID=""
}
