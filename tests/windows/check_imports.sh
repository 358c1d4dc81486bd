#!/usr/bin/env bash
# Checks that each Windows program imports only DLLs that every Windows
# system has, so that it runs from its folder alone: no C++ or thread
# runtime, no zlib, libpng, libjpeg or libopenmpt DLL.
#   check_imports.sh PROGRAM.exe...
set -u
allowed=" KERNEL32.DLL USER32.DLL GDI32.DLL OPENGL32.DLL GLU32.DLL WINMM.DLL MSVCRT.DLL "
status=0
for program in "$@"; do
  imports="$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p')"
  [ -n "$imports" ] || { echo "FAIL: $program: no import table read"; status=1; continue; }
  for dll in $imports; do
    # DLL names are compared without regard to case, as Windows does.
    case "$allowed" in
      *" ${dll^^} "*) ;;
      *) echo "FAIL: $program imports $dll, which Windows does not have"; status=1 ;;
    esac
  done
  echo "$(basename "$program") imports: $(echo $imports)"
done
exit $status
