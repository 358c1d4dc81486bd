# Starts an Xorg server with the dummy video driver on a display it picks
# itself, from a config of scripts/xorg/, and stops it again. Xorg is run as
# root (the tests are), so that it may read a config outside /etc/X11.
# Usage: . scripts/lib/xorg.sh; start_xorg CONFIG && ... && stop_xorg
. "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

start_xorg() {
  XORG_WORK="$(mktemp -d /tmp/pomrel-xorg.XXXXXX)" || return 1
  # An empty config folder: no snippets of the machine's own are read.
  mkdir "$XORG_WORK/config.d"
  start_x_server Xorg -config "$1" -configdir "$XORG_WORK/config.d" -logfile "$XORG_WORK/Xorg.log" \
    -noreset -nolisten tcp -displayfd 3 || { grep -E '\(EE\)' "$XORG_WORK/Xorg.log" >&2; return 1; }
}

stop_xorg() {
  stop_x_server
  rm -rf "$XORG_WORK"
}
