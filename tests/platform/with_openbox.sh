#!/usr/bin/env bash
# Runs a command on the current X display with openbox managing its windows,
# as a desktop has a window manager, and stops openbox afterwards.
# Usage: with_openbox.sh WORKDIR COMMAND [ARG...]
set -u
home="$1"
shift
mkdir -p "$home"
HOME="$home" openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
trap 'kill "$openbox_pid" 2>/dev/null; wait "$openbox_pid" 2>/dev/null' EXIT
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  { echo "openbox did not start" >&2; exit 1; }
"$@"
