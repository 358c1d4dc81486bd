#!/usr/bin/env bash
# Writes the decode benchmarks' pictures into FOLDER: one photo-like
# 1024 x 1024 picture (a seeded fractal plasma, softened like a camera's
# optics would) in every format the loader takes, all by ImageMagick.
# Usage: bench/pictures/make_bench_pictures.sh FOLDER
set -euo pipefail
out="$1"
mkdir -p "$out"
cd "$out"
# A tiny TGA, for the whole-program runs that time start-up more than decoding.
if [ ! -f tiny-4x3.tga ]; then
  convert -size 4x3 gradient:red-blue -type TrueColor -compress None tiny-4x3.tga
  printf '\0\0\0\0\0\0\0\0TRUEVISION-XFILE.\0' >>tiny-4x3.tga
fi
[ -f .complete ] && exit 0

convert -size 1024x1024 -seed 1999 plasma:fractal -blur 0x1.2 -depth 8 photo.ppm
# An alpha channel that varies like a vignette, for the 32-bit pictures.
convert -size 1024x1024 radial-gradient:white-gray25 -depth 8 alpha.pgm
convert photo.ppm alpha.pgm -alpha off -compose CopyOpacity -composite -depth 8 photo-rgba.png

convert photo.ppm -type TrueColor BMP3:bmp-24.bmp
convert photo.ppm -type TrueColor -compress None tga-24.tga
convert photo-rgba.png -type TrueColorAlpha -compress None tga-32.tga
convert photo.ppm -type TrueColor -compress RLE tga-24-rle.tga
convert photo-rgba.png -type TrueColorAlpha -compress RLE tga-32-rle.tga
# This ImageMagick leaves out the TGA 2.0 footer, by which the loader knows a
# TGA: no extension or developer area, then the signature.
for tga in tga-*.tga; do
  printf '\0\0\0\0\0\0\0\0TRUEVISION-XFILE.\0' >>"$tga"
done
convert photo.ppm -quality 90 -sampling-factor 2x2,1x1,1x1 jpeg-420.jpg
convert photo.ppm -quality 90 -sampling-factor 1x1,1x1,1x1 jpeg-444.jpg
convert photo.ppm -strip -type TrueColor PNG24:png-rgb.png
convert photo-rgba.png -strip -type TrueColorAlpha PNG32:png-rgba.png
rm -f photo.ppm alpha.pgm photo-rgba.png
touch .complete
