# Starts an Xorg server with the dummy video driver on a display it picks
# itself, from a config of scripts/xorg/, and stops it again. Xorg is run as
# root (the tests are), so that it may read a config outside /etc/X11.
# Usage: . scripts/lib/xorg.sh; start_xorg CONFIG && ... && stop_xorg

start_xorg() {
  local config="$1"
  XORG_WORK="$(mktemp -d /tmp/pomrel-xorg.XXXXXX)" || return 1
  mkfifo "$XORG_WORK/displayfd" || return 1
  # An empty config folder: no snippets of the machine's own are read.
  mkdir "$XORG_WORK/config.d"
  Xorg -config "$config" -configdir "$XORG_WORK/config.d" -logfile "$XORG_WORK/Xorg.log" \
    -noreset -nolisten tcp -displayfd 3 3>"$XORG_WORK/displayfd" >/dev/null 2>&1 &
  XORG_PID=$!
  local n=""
  read -r -t 30 n <"$XORG_WORK/displayfd"
  if [ -z "$n" ]; then
    echo "could not start Xorg with $config:" >&2
    grep -E '\(EE\)' "$XORG_WORK/Xorg.log" >&2
    kill "$XORG_PID" 2>/dev/null
    XORG_PID=""
    return 1
  fi
  export DISPLAY=":$n"
}

stop_xorg() {
  [ -n "${XORG_PID:-}" ] || return 0
  kill "$XORG_PID" 2>/dev/null
  wait "$XORG_PID" 2>/dev/null
  XORG_PID=""
  rm -rf "$XORG_WORK"
}
