# Writes the notices of every library linked into pomrel.exe, with each
# licence's full text: the three libraries built from third_party/ (and what
# libopenmpt carries inside it), and the toolchain's zlib, MinGW-w64 runtime
# and GCC runtime (packaging/windows/notices/).
# Usage: . scripts/lib/windows_notices.sh; write_windows_notices ROOT OUT
write_windows_notices() {
  local root="$1" out="$2"
  local vendor="$root/third_party" notices="$root/packaging/windows/notices"
  local jpeg="$vendor/libjpeg-turbo-2.1.5" png="$vendor/libpng-1.6.39" openmpt="$vendor/libopenmpt-0.6.9"
  local rule="================================================================================"
  section() { printf '\n%s\n%s\n%s\n\n' "$rule" "$1" "$rule"; }
  {
    echo "Third-party software in pomrel.exe"
    echo
    echo "pomrel.exe is linked statically with the libraries below. Each one's"
    echo "copyright notice and licence follow."
    echo
    echo "This software is based in part on the work of the Independent JPEG Group."

    section "libjpeg-turbo 2.1.5"
    cat "$jpeg/LICENSE.md"
    printf '\nThe IJG licence, from libjpeg-turbo'"'"'s README.ijg:\n\n'
    sed -n '/^LEGAL ISSUES$/,/^REFERENCES$/p' "$jpeg/README.ijg" | sed '$d'

    section "libpng 1.6.39"
    cat "$png/LICENSE"

    section "libopenmpt 0.6.9"
    cat "$openmpt/LICENSE"
    printf '\nminiz, inside libopenmpt:\n\n'
    cat "$openmpt/include/miniz/LICENSE"
    printf '\nminimp3, inside libopenmpt:\n\n'
    cat "$openmpt/include/minimp3/LICENSE"
    printf '\nstb_vorbis, inside libopenmpt:\n\n'
    sed -n '/^This software is available under 2 licenses/,$p' "$openmpt/include/stb_vorbis/stb_vorbis.c" |
      sed '/^\*\/$/d'

    section "zlib"
    cat "$notices/zlib.txt"
    section "MinGW-w64 runtime"
    cat "$notices/mingw-w64-runtime.txt"
    section "GCC runtime"
    cat "$notices/gcc-runtime.txt"
  } >"$out"
}
