#!/usr/bin/env bash
# `cmake --install` into a prefix of its own: every file where Debian's
# layout for games puts it, the desktop entry's command naming the launcher
# under that prefix, and the launcher, started from another folder, running
# the presentation in its data folder (it opens its files in the folder it
# starts in) and writing nothing there or in the folder it was started from.
#   install_layout.sh BUILD_DIR   (on a display of its own)
set -u
build="$(cd "$1" && pwd)" || exit 1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/failures.sh"
prefix="$work/prefix with space"

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; exit 1; }
for path in games/pomrel lib/games/pomrel/pomrel bin/decode-image bin/play-module \
  share/games/pomrel/quorvane.bmp share/games/pomrel/boat.bmp share/games/pomrel/VELKO.IT \
  share/applications/org.example.pomrel.desktop share/metainfo/org.example.pomrel.metainfo.xml \
  share/icons/hicolor/48x48/apps/pomrel.png share/icons/hicolor/256x256/apps/pomrel.png \
  share/man/man6/pomrel.6 share/man/man1/decode-image.1 share/man/man1/play-module.1; do
  [ -f "$prefix/$path" ] || fail "not installed: $path"
done
for tool in make-pictures make-module make-icon; do
  [ ! -e "$prefix/bin/$tool" ] || fail "the build step $tool is installed"
done
for program in games/pomrel lib/games/pomrel/pomrel bin/decode-image bin/play-module; do
  [ -x "$prefix/$program" ] || fail "$program is not executable"
done

command="$(sed -n 's/^Exec=//p' "$prefix/share/applications/org.example.pomrel.desktop")"
[ "$command" = "$prefix/games/pomrel" ] || fail "the desktop entry runs '$command'"

mkdir "$work/elsewhere"
data_before="$(ls -la --time-style=full-iso "$prefix/share/games/pomrel")"
# Without its files it would wait at a box: 60 s is six times its run.
(cd "$work/elsewhere" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
  timeout 60 "$prefix/games/pomrel" >"$work/log" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "the launcher ended with status $status"
grep -q "^(bmp) filesize: 786486, width: 512, height: 512, bpp: 24$" "$work/log" ||
  fail "the presentation did not load quorvane.bmp: $(cat "$work/log")"
grep -q "^(bmp) filesize: 196662, width: 256, height: 256, bpp: 24$" "$work/log" ||
  fail "the presentation did not load boat.bmp"
[ -s "$work/sound.raw" ] || fail "the presentation played nothing"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "it wrote into the folder it started in: $(ls -A "$work/elsewhere")"
[ "$(ls -la --time-style=full-iso "$prefix/share/games/pomrel")" = "$data_before" ] ||
  fail "it changed its data folder"
[ "$failures" -eq 0 ]
