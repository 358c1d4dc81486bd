#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests share (its first start takes about
# 15 s): made afresh in PREFIX, with Wine's audio on ALSA and its windows not
# handed to a window manager.
#   make_wine_prefix.sh PREFIX
set -eu
prefix="$1"
. "$(dirname "$0")/wine_env.sh" "$prefix"
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
use_alsa_capture "$prefix.home" none
"$wine" wineboot --init >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
# The test displays have no window manager; a managed window's X window would
# wait 2 s for one to withdraw it each time the window is hidden or destroyed.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
"$wineserver" -w
test -f "$prefix/system.reg" && grep -q '"Audio"="alsa"' "$prefix/user.reg" &&
  grep -q '"Managed"="N"' "$prefix/user.reg" ||
  { echo "no Wine prefix was made in $prefix"; exit 1; }
echo "Wine prefix ready in $prefix"
