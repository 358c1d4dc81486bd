#!/usr/bin/env bash
# make-icon against the picture it scales: at the picture's own size the icon
# is the picture, pixel for pixel; scaled down, each size keeps the picture's
# mean colour (an average by area loses no light) and is as large as asked;
# sizes out of range are refused without a file.
#   make_icon_check.sh BIN_DIR
set -u
bin="$(cd "$1" && pwd)" || exit 1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/failures.sh"

"$bin/make-pictures" "$work" || fail "make-pictures failed"
mean() { convert "$1" -colorspace sRGB -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:; }
picture_mean="$(mean "$work/quorvane.bmp")"

"$bin/make-icon" 512 "$work/icon-512.png" || fail "make-icon 512: exit $?"
difference="$(compare -metric AE "$work/quorvane.bmp" "$work/icon-512.png" null: 2>&1)"
[ "$difference" = 0 ] || fail "make-icon 512: $difference pixels differ from quorvane.bmp"

for size in 48 64 128 256 7; do
  "$bin/make-icon" "$size" "$work/icon-$size.png" || { fail "make-icon $size: exit $?"; continue; }
  [ "$(identify -format '%wx%h %[channels]' "$work/icon-$size.png")" = "${size}x$size srgb" ] ||
    fail "make-icon $size: $(identify -format '%wx%h %[channels]' "$work/icon-$size.png")"
  icon_mean="$(mean "$work/icon-$size.png")"
  awk -v a="$picture_mean" -v b="$icon_mean" 'BEGIN {
    split(a, p); split(b, q)
    for (i = 1; i <= 3; i++) { d = p[i] - q[i]; if (d < 0) d = -d; if (d > 0.004) exit 1 }
  }' || fail "make-icon $size: mean colour $icon_mean, the picture's $picture_mean"
done

for size in 0 513 -1 12x 1.5 ""; do
  "$bin/make-icon" -- "$size" "$work/refused.png" 2>/dev/null
  status=$?
  [ "$status" -eq 2 ] || fail "make-icon '$size': exit $status, expected 2"
  [ ! -e "$work/refused.png" ] || fail "make-icon '$size': wrote a file"
done
[ "$failures" -eq 0 ]
