#!/usr/bin/env bash
# Compiles every source file of shell/, scene/, music/ and image_loader/,
# unchanged, for 32-bit Windows with the MinGW-w64 cross compiler, against
# that toolchain's own Win32 and OpenGL headers, our audio library's header,
# and the libjpeg and libpng headers. Nothing is linked. Any warning fails.
#   cross_compile.sh SOURCE_ROOT WORK_FOLDER
set -euo pipefail
root="$1"
work="$2"
compiler="$(command -v i686-w64-mingw32-g++-posix || true)"
[ -n "$compiler" ] || { echo "i686-w64-mingw32-g++-posix is not installed"; exit 1; }

# Only the library headers go on the include path, never the host's whole
# /usr/include, so that the toolchain's own C library headers are the ones used.
headers="$work/library-headers"
rm -rf "$headers"
mkdir -p "$headers"
for header in jpeglib.h jmorecfg.h jerror.h png.h pngconf.h zlib.h zconf.h; do
  ln -s "$(readlink -f "/usr/include/$header")" "$headers/$header"
done
ln -s /usr/include/libpng16/pnglibconf.h "$headers/pnglibconf.h"
# libjpeg's Windows configuration takes the platform's own boolean type.
{
  cat /usr/include/x86_64-linux-gnu/jconfig.h
  printf '#ifndef __RPCNDR_H__\ntypedef unsigned char boolean;\n#endif\n#define HAVE_BOOLEAN\n'
} >"$headers/jconfig.h"

includes=(-I "$root/shell" -I "$root/scene" -I "$root/music" -I "$root/image_loader"
  -I "$root/platform/bass/include" -I "$headers")
status=0
count=0
for source in "$root"/shell/*.cpp "$root"/scene/*.cpp "$root"/music/*.cpp "$root"/image_loader/*.cpp; do
  count=$((count + 1))
  if ! "$compiler" -std=c++17 -Wall -Wextra -Werror -c "${includes[@]}" "$source" -o /dev/null; then
    echo "does not compile for 32-bit Windows: ${source#"$root"/}"
    status=1
  fi
done
echo "compiled $count files for 32-bit Windows"
exit $status
