# Builds the third-party libraries of the Windows program as static libraries
# for one target, from copies of third_party/ (never built in place), once
# per build folder: each library leaves a stamp and is not built again.
# Usage: . scripts/lib/windows_libraries.sh
#        build_windows_libraries ROOT ARCH   (ARCH: x86_64 or i686)
# Installs into ROOT/build-windows/deps/ARCH (include/, lib/).
#
# The same sources give the same archives in any folder at any time: no
# build path in them (-ffile-prefix-map), the build dates they embed taken
# from the sources' last commit (SOURCE_DATE_EPOCH, which GCC's __DATE__ and
# CMake's TIMESTAMP honour), and libopenmpt's Makefile kept from reading the
# date of the commit that encloses its copy (GIT_CEILING_DIRECTORIES).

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

# The recipe a library was built with; a stamp that holds another one is
# built again.
library_recipe() {  # library_recipe NAME
  echo "$1 prefix-map=${POMREL_LIBRARY_PREFIX_MAP} epoch=${SOURCE_DATE_EPOCH}"
}
library_is_built() {  # library_is_built DEPS NAME
  [ -f "$1/.$2" ] && [ "$(cat "$1/.$2")" = "$(library_recipe "$2")" ]
}
mark_library_built() {  # mark_library_built DEPS NAME
  library_recipe "$2" >"$1/.$2"
}

# When the third-party sources last changed (a clone always has its history).
third_party_epoch() {  # third_party_epoch ROOT
  git -C "$1" log -1 --format=%ct -- third_party
}

build_windows_libraries() {
  local root="$1" arch="$2"
  local vendor="$root/third_party"
  local top="$root/build-windows"
  local deps="$top/deps/$arch" sources="$top/src/$arch" toolchain="$root/cmake/mingw-w64-$arch.cmake"
  mkdir -p "$deps/include" "$deps/lib"
  local SOURCE_DATE_EPOCH CFLAGS CXXFLAGS CPPFLAGS GIT_CEILING_DIRECTORIES POMREL_LIBRARY_PREFIX_MAP
  SOURCE_DATE_EPOCH="$(third_party_epoch "$root")"
  POMREL_LIBRARY_PREFIX_MAP="-ffile-prefix-map=$sources=."
  CFLAGS="$POMREL_LIBRARY_PREFIX_MAP" CXXFLAGS="$POMREL_LIBRARY_PREFIX_MAP" CPPFLAGS="$POMREL_LIBRARY_PREFIX_MAP"
  GIT_CEILING_DIRECTORIES="$sources"
  export SOURCE_DATE_EPOCH CFLAGS CXXFLAGS CPPFLAGS GIT_CEILING_DIRECTORIES
  # The recipe names the flags without the folder, which may differ between builds.
  POMREL_LIBRARY_PREFIX_MAP="-ffile-prefix-map=SOURCES=."

  if ! library_is_built "$deps" "$POMREL_VENDOR_LIBJPEG"; then
    echo "building $POMREL_VENDOR_LIBJPEG for $arch"
    copy_vendor_source "$vendor" "$POMREL_VENDOR_LIBJPEG" "$sources/$POMREL_VENDOR_LIBJPEG" || return 1
    # The libjpeg 6b interface, as Debian's libjpeg62-turbo; SIMD through nasm.
    build_cmake_library "$sources/$POMREL_VENDOR_LIBJPEG" "$sources/$POMREL_VENDOR_LIBJPEG.log" \
      "$deps" "$toolchain" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
      -DWITH_SIMD=ON -DREQUIRE_SIMD=ON || return 1
    mark_library_built "$deps" "$POMREL_VENDOR_LIBJPEG"
  fi

  if ! library_is_built "$deps" "$POMREL_VENDOR_LIBPNG"; then
    echo "building $POMREL_VENDOR_LIBPNG for $arch"
    copy_vendor_source "$vendor" "$POMREL_VENDOR_LIBPNG" "$sources/$POMREL_VENDOR_LIBPNG" || return 1
    build_cmake_library "$sources/$POMREL_VENDOR_LIBPNG" "$sources/$POMREL_VENDOR_LIBPNG.log" \
      "$deps" "$toolchain" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
      -DZLIB_LIBRARY="/usr/$arch-w64-mingw32/lib/libz.a" \
      -DZLIB_INCLUDE_DIR="/usr/$arch-w64-mingw32/include" || return 1
    mark_library_built "$deps" "$POMREL_VENDOR_LIBPNG"
  fi

  if ! library_is_built "$deps" "$POMREL_VENDOR_LIBOPENMPT"; then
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
    mark_library_built "$deps" "$POMREL_VENDOR_LIBOPENMPT"
  fi
}
