# Starts Xvfb on a display it picks itself and stops it again.
# Usage: . scripts/lib/xvfb.sh; start_xvfb 800x600x16 && ... && stop_xvfb
. "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

start_xvfb() {
  start_x_server Xvfb -displayfd 3 -screen 0 "${1:-800x600x16}" -nolisten tcp -noreset \
    +extension GLX +extension RANDR
}

stop_xvfb() { stop_x_server; }
