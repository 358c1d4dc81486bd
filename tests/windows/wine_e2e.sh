#!/usr/bin/env bash
# End-to-end cases for the Windows program under Wine on an X display (run
# under scripts/with-xvfb), checked as the Linux program's are:
#   wine_e2e.sh CASE PACKAGE_ZIP TOOLS_DIR WINE_PREFIX
# The package is unzipped into the work folder and its pomrel.exe runs there.
# The sound goes through ALSA's file plugin into a WAV file, or in the sound
# server's cases (under scripts/with-pulseaudio) through Wine's PulseAudio
# driver. CASE is one of the functions named case_* in
# ../e2e/presentation_cases.sh, ../e2e/sound_server_cases.sh and below.
set -u
case_name="$1"
package_zip="$2"
tools="$3"
prefix="$4"

unpacked="$(mktemp -d /tmp/pomrel-package.XXXXXX)"
unzip -q "$package_zip" -d "$unpacked" || { echo "cannot unzip $package_zip"; exit 1; }
presentation="$unpacked"
. "$(dirname "$0")/../e2e/e2e_lib.sh"
boxes_logged=no
. "$(dirname "$0")/../e2e/presentation_cases.sh"
. "$(dirname "$0")/../e2e/sound_server_cases.sh"
sound_file="$work/sound.wav"
. "$(dirname "$0")/wine_env.sh" "$prefix"
cp "$unpacked/pomrel.exe" "$unpacked/README.txt" "$work/"
rm -rf "$unpacked"
pomrel="$work/pomrel.exe"
pomrel_prefix=("$wine")
use_alsa_capture "$work/home" "$sound_file"

# Wine draws an ordinary window's frame inside the window's X window, with a
# window manager (openbox) as without one: a 4-pixel border on every side and
# a 19-pixel caption.
client_box() {
  local width height
  read -r width height <<<"$(xwininfo -id "$1" | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')"
  if is_fullscreen "$1"; then
    echo "$width $height 0 0"
  else
    echo "$((width - 8)) $((height - 27)) 4 23"
  fi
}

# Wine keeps a server and its desktop process for each prefix; every case
# leaves none behind for the next.
end_wine() {
  stop_sound_helpers
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  cleanup
}

# On the sound server, through Wine's own PulseAudio driver: in a copy of the
# run's prefix set to that driver, so that the shared one stays on ALSA.
use_sound_server() {
  cp -a "$prefix" "$work/pulse-prefix" || return 1
  export WINEPREFIX="$work/pulse-prefix"
  "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d pulse /f >/dev/null 2>&1
  "$wineserver" -w
}

# Wine's PulseAudio driver asks the server for a buffer of 30 ms, whatever
# the program queues, and keeps it filled from a 10-ms timer of its own. With
# the presentation drawing as fast as it can on both cores, about one run in
# five breaks there for 5 to 50 ms, and skips on afterwards
# (docs/reliability.md, "Sound under load"). The recording must still be the
# tune; a break is reported, not failed.
tune_plays_through() {  # tune_plays_through [WHERE]
  check "the recording is the tune" recording_follows_the_render 0.7
  dropouts_recorded 0 || echo "  (a break in Wine's PulseAudio driver${1:+ $1})"
}
trap end_wine EXIT

# Wine's PulseAudio driver keeps its clock running through a break of the
# sink and hands the buffers back as if they had played, so waveOut never
# sees the sink run dry: the output's count stays 0 where the recording has
# the stalls' dropouts. The program plays on all the same.
stalls_counted() {
  judge_the_sound
  echo "  the output counted ${1:-0} underruns"
  check "the stream broke at each stall" [ "$stream_breaks" -ge 3 ]
  check "the recording has each of the stream's stalls" [ -z "$breaks_unrecorded" ]
}

# On a desktop with a window manager, as a user runs it: in a copy of the
# run's prefix whose windows the window manager manages (Wine's default; the
# shared prefix hands none to it, for displays without one).
if [ -n "${POMREL_WINDOW_MANAGER:-}" ]; then
  cp -a "$prefix" "$work/managed-prefix" || exit 1
  export WINEPREFIX="$work/managed-prefix"
  "$wine" reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1
  "$wineserver" -w
fi

# No sound device: ALSA's default device cannot be opened.
without_sound_device() { use_alsa_capture "$work/home" none; }

# runs on: wine
case_no_sound_device() {
  use_alsa_capture "$work/home" none
  start_pomrel
  goes_on_in_silence_after_the_device_boxes || return
  check "nothing was played" [ ! -s "$sound_file" ]
}

run_case "$case_name"
