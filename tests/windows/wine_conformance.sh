#!/usr/bin/env bash
# Runs the Win32 conformance suite built for Windows under Wine on the current
# X display (run under scripts/with-xvfb), with real input through xdotool.
#   wine_conformance.sh SUITE.exe CLOSE_WINDOW_TOOL WINE_PREFIX [GTEST_ARGUMENT...]
set -u
suite="$1"
close_window="$2"
prefix="$3"
shift 3
. "$(dirname "$0")/wine_env.sh" "$prefix"
work="$(mktemp -d /tmp/pomrel-conformance.XXXXXX)"
trap '"$wineserver" -k 2>/dev/null; "$wineserver" -w 2>/dev/null; rm -rf "$work"' EXIT
use_alsa_capture "$work/home" "$work/sound.wav"
export POMREL_CONFORMANCE_WORK="$work" POMREL_CLOSE_WINDOW="$close_window"
"$wine" "$suite" "$@"
