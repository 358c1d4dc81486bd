# The libraries of the Windows program, all linked statically so that the
# program imports only DLLs that every Windows system has. libjpeg, libpng
# and libopenmpt are built by scripts/build-windows into POMREL_WINDOWS_DEPS;
# zlib is the MinGW-w64 toolchain's own (Debian's libz-mingw-w64-dev).
set(POMREL_WINDOWS_DEPS "" CACHE PATH "Where scripts/build-windows installed libjpeg, libpng and libopenmpt")
if(NOT EXISTS "${POMREL_WINDOWS_DEPS}/lib/libopenmpt.a")
  message(FATAL_ERROR "POMREL_WINDOWS_DEPS (${POMREL_WINDOWS_DEPS}) holds no libraries: build with scripts/build-windows")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${POMREL_WINDOWS_DEPS})
# Static archives only, never the import libraries of DLLs.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

find_package(OpenGL REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_library(GLU_LIBRARY glu32 REQUIRED)
find_library(OPENMPT_LIBRARY openmpt REQUIRED)
find_path(OPENMPT_INCLUDE_DIR libopenmpt/libopenmpt.h REQUIRED)
add_library(OpenMPT::OpenMPT STATIC IMPORTED)
set_target_properties(OpenMPT::OpenMPT PROPERTIES
  IMPORTED_LOCATION ${OPENMPT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${OPENMPT_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES "ole32;rpcrt4")

# Static, and without symbols: the program is shipped as it is. The same
# sources give the same bytes in any folder at any time: no build path in
# the program and no link time in its PE header.
add_link_options(-static -s -Wl,--no-insert-timestamp)
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
