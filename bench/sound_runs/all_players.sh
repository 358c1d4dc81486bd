#!/usr/bin/env bash
# The sound runs of scripts/bench, on the display and the sound server it
# runs this under (scripts/with-xvfb, and scripts/with-pulseaudio or
# scripts/with-pipewire), added to OUT_JSON: pomrel on
# an idle machine and under the load of a machine at work on something else,
# play-module under that load, and the control beside them, openmpt123's
# render played by paplay with its default buffer.
#   all_players.sh BUILD_DIR OUT_JSON
set -euo pipefail
build="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
load="--cpu 2 --vm 2 --vm-bytes 512M --hdd 1 --hdd-bytes 256M"
folder="$build/presentation"
render="$(mktemp -d /tmp/pomrel-render.XXXXXX)"
trap 'rm -rf "$render"' EXIT
cp "$folder/VELKO.IT" "$render/"
(cd "$render" && openmpt123 --render --end-time 10 --no-float --samplerate 44100 -q --force VELKO.IT >/dev/null)

runs() { python3 "$here/sound_runs.py" --folder "$folder" --out "$out" "$@"; }
runs --name pomrel --player "'$build/bin/pomrel'" --preload "$build/lib/swap-counter.so" --runs 10
runs --name pomrel --player "'$build/bin/pomrel'" --preload "$build/lib/swap-counter.so" --runs 10 --load "$load"
runs --name play-module --player "'$build/bin/play-module' --seconds 10 VELKO.IT" --runs 10 --load "$load"
runs --name "paplay (control)" --player "paplay '$render/VELKO.IT.wav'" --uncounted --runs 5 --load "$load"
