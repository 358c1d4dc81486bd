#!/usr/bin/env bash
# play-module end to end through SDL's disk audio driver.
# Usage: play_module_test.sh PLAY_MODULE MODULES_DIR VELKO_IT
set -u
play_module=$1
modules=$2
velko=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/failures.sh"

# Plays FILE for a second; the written samples must not be silent unless
# QUIET is given (some of the small playback test cases are nearly silent).
expect_plays() {
  file=$1
  quiet=${2:-}
  rm -f "$work/out.raw"
  if ! SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" "$play_module" --seconds 1 "$file" \
      2>"$work/stderr"; then
    fail "$file: exit $?: $(cat "$work/stderr")"
    return
  fi
  [ -s "$work/out.raw" ] || fail "$file: nothing written"
  [ -n "$quiet" ] && return
  rms=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/out.raw" -n stat 2>&1 |
    awk '/^RMS +amplitude/ { print $3 }')
  if [ -z "$rms" ] || awk -v rms="$rms" 'BEGIN { exit !(rms < 0.001) }'; then
    fail "$file: silent output (RMS ${rms:-none})"
  fi
}

# Runs play-module with ARGS...; it must exit with STATUS and print TEXT on standard error.
expect_failure() {
  status=$1
  text=$2
  shift 2
  SDL_AUDIODRIVER=${driver:-disk} SDL_DISKAUDIOFILE="$work/out.raw" "$play_module" "$@" \
    2>"$work/stderr"
  got=$?
  [ "$got" -eq "$status" ] || fail "$*: exit $got, expected $status"
  grep -qxF "$text" "$work/stderr" || fail "$*: stderr was '$(cat "$work/stderr")', expected '$text'"
}

expect_plays "$velko"
for name in 4th_Symmetriad.it SlideDelay.it storlek_24.it dontyou.xm inside_out.s3m crystals.mod; do
  expect_plays "$modules/$name"
done
for name in LoopStartAfterPatternEnd.it swing2.it play_it_truncated_sample.it; do
  expect_plays "$modules/$name" quiet
done

printf 'not a module\n' >"$work/notes.it"
# A module that does not load is named, with the audio library's text for the error.
expect_failure 1 "play-module: cannot load $work/missing.it: The file could not be opened." \
  --seconds 1 "$work/missing.it"
expect_failure 1 "play-module: cannot load $work/notes.it: The file's format is not recognised/supported." \
  --seconds 1 "$work/notes.it"
expect_failure 1 "play-module: cannot load $modules/load_it_truncated_header.it: The file's format is not recognised/supported." \
  --seconds 1 "$modules/load_it_truncated_header.it"
# No output device: named with the output's own reason, here SDL's.
driver=nonexistent expect_failure 1 \
  "play-module: the audio library could not open an output device: Audio target 'nonexistent' not available" \
  --seconds 1 "$velko"
expect_failure 2 "usage: play-module [--seconds N] [--progress] FILE"
expect_failure 2 "usage: play-module [--seconds N] [--progress] FILE" --seconds x "$velko"

# --progress: where the song is and how long it lasts, on standard error,
# each time over the last from the line's start, and a line break at the end.
if SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" "$play_module" --seconds 1.5 --progress \
    "$velko" >"$work/stdout" 2>"$work/stderr"; then
  shown=$(grep -v '^CRITICAL' "$work/stderr" | tr '\r' '\n' | grep -cE '^[0-9]{2}:[0-9]{2} / 00:30$')
  [ "$shown" -ge 5 ] || fail "--progress: $shown updates in '$(cat -A "$work/stderr")'"
  last=$(grep -v '^CRITICAL' "$work/stderr" | tr '\r' '\n' | grep -v '^$' | tail -n 1)
  grep -qE '^00:0[0-2] / 00:30$' <<<"$last" || fail "--progress: the last update was '$last'"
  [ "$(tail -c 1 "$work/stderr" | od -An -c | tr -d ' ')" = '\n' ] || fail "--progress: no line break at the end"
  grep -qx "underruns: 0" "$work/stdout" || fail "--progress: stdout was '$(cat "$work/stdout")'"
else
  fail "--progress: exit $?: $(cat "$work/stderr")"
fi

[ "$failures" -eq 0 ] && echo "all passed"
[ "$failures" -eq 0 ]
