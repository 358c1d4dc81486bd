# Builds the third-party libraries of the Windows program as static libraries
# for one target, from copies of third_party/ (never built in place), once
# per build folder: each library leaves a stamp and is not built again.
# Usage: . scripts/lib/windows_libraries.sh
#        build_windows_libraries ROOT ARCH   (ARCH: x86_64 or i686)
# Installs into ROOT/build-windows/deps/ARCH (include/, lib/).

POMREL_VENDOR_LIBJPEG=libjpeg-turbo-2.1.5
POMREL_VENDOR_LIBPNG=libpng-1.6.39
POMREL_VENDOR_LIBOPENMPT=libopenmpt-0.6.9

# Copies a vendored source folder to where it is built; a half-made copy is
# started again.
copy_vendor_source() {  # copy_vendor_source VENDOR_DIR NAME DESTINATION
  local from="$1/$2" to="$3"
  [ -d "$from" ] || { echo "missing $from (see third_party/README.md)" >&2; return 1; }
  rm -rf "$to"
  mkdir -p "$(dirname "$to")"
  cp -r "$from" "$to.part" && chmod -R u+w "$to.part" && mv "$to.part" "$to"
}

# Configures, builds and installs one CMake library for the target, with its
# output in a log that is shown when a step fails.
build_cmake_library() {  # build_cmake_library SOURCE LOG DEPS TOOLCHAIN CMAKE_OPTION...
  local source="$1" log="$2" deps="$3" toolchain="$4"
  shift 4
  { cmake -S "$source" -B "$source-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" "$@" &&
      cmake --build "$source-build" -j "$(build_jobs)" &&
      cmake --install "$source-build"; } >"$log" 2>&1 || { tail -n 30 "$log"; return 1; }
}

build_windows_libraries() {
  local root="$1" arch="$2"
  local vendor="$root/third_party"
  local top="$root/build-windows"
  local deps="$top/deps/$arch" sources="$top/src/$arch" toolchain="$root/cmake/mingw-w64-$arch.cmake"
  mkdir -p "$deps/include" "$deps/lib"

  if [ ! -f "$deps/.$POMREL_VENDOR_LIBJPEG" ]; then
    echo "building $POMREL_VENDOR_LIBJPEG for $arch"
    copy_vendor_source "$vendor" "$POMREL_VENDOR_LIBJPEG" "$sources/$POMREL_VENDOR_LIBJPEG" || return 1
    # The libjpeg 6b interface, as Debian's libjpeg62-turbo; SIMD through nasm.
    build_cmake_library "$sources/$POMREL_VENDOR_LIBJPEG" "$sources/$POMREL_VENDOR_LIBJPEG.log" \
      "$deps" "$toolchain" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
      -DWITH_SIMD=ON -DREQUIRE_SIMD=ON || return 1
    touch "$deps/.$POMREL_VENDOR_LIBJPEG"
  fi

  if [ ! -f "$deps/.$POMREL_VENDOR_LIBPNG" ]; then
    echo "building $POMREL_VENDOR_LIBPNG for $arch"
    copy_vendor_source "$vendor" "$POMREL_VENDOR_LIBPNG" "$sources/$POMREL_VENDOR_LIBPNG" || return 1
    build_cmake_library "$sources/$POMREL_VENDOR_LIBPNG" "$sources/$POMREL_VENDOR_LIBPNG.log" \
      "$deps" "$toolchain" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
      -DZLIB_LIBRARY="/usr/$arch-w64-mingw32/lib/libz.a" \
      -DZLIB_INCLUDE_DIR="/usr/$arch-w64-mingw32/include" || return 1
    touch "$deps/.$POMREL_VENDOR_LIBPNG"
  fi

  if [ ! -f "$deps/.$POMREL_VENDOR_LIBOPENMPT" ]; then
    echo "building $POMREL_VENDOR_LIBOPENMPT for $arch (several minutes, once)"
    local openmpt="$sources/$POMREL_VENDOR_LIBOPENMPT" config=mingw64-win64
    [ "$arch" = i686 ] && config=mingw64-win32
    copy_vendor_source "$vendor" "$POMREL_VENDOR_LIBOPENMPT" "$openmpt" || return 1
    # Its own Makefile writes its objects beside the sources, hence the copy.
    # Nothing optional: modules need none of the codec libraries.
    make -C "$openmpt" -j "$(build_jobs)" CONFIG="$config" MINGW_FLAVOUR=-posix AR="$arch-w64-mingw32-ar" \
      SHARED_LIB=0 STATIC_LIB=1 EXAMPLES=0 OPENMPT123=0 TEST=0 NO_ZLIB=1 NO_MPG123=1 NO_OGG=1 \
      NO_VORBIS=1 NO_VORBISFILE=1 NO_PORTAUDIO=1 NO_PORTAUDIOCPP=1 NO_PULSEAUDIO=1 NO_SDL2=1 \
      NO_SNDFILE=1 NO_FLAC=1 bin/libopenmpt.a >"$openmpt.log" 2>&1 ||
      { tail -n 30 "$openmpt.log"; return 1; }
    mkdir -p "$deps/include/libopenmpt"
    cp "$openmpt/bin/libopenmpt.a" "$deps/lib/"
    cp "$openmpt"/libopenmpt/libopenmpt.h "$openmpt"/libopenmpt/libopenmpt_config.h \
      "$openmpt"/libopenmpt/libopenmpt_version.h "$deps/include/libopenmpt/"
    touch "$deps/.$POMREL_VENDOR_LIBOPENMPT"
  fi
}
