#!/usr/bin/env bash
# The program as it ships defines no global symbol but the ones the headers it
# is built from declare: the Win32 and audio headers, the system's own headers
# and those of the layers beneath it. The folders that only tests, benchmarks
# and fuzzers link (platform/*/testing, the scripted double) are not among
# them, so neither a seam through which a test steers a layer nor an observer
# through which it watches one can ship. No variable of ours is named in it.
#   shipped_symbols.sh PROGRAM SOURCE_ROOT
set -u
program="$1"
root="$2"
status=0

shipped_headers() {
  find "$root/shell" "$root/scene" "$root/music" "$root/image_loader" "$root/platform" \
    -name '*.h' -not -path '*/testing/*' -not -path '*/double/*' | sort
}

# Every name the shipped headers use outside comments.
declare -A declared
while IFS= read -r name; do
  declared["$name"]=1
done < <(shipped_headers | xargs sed 's://.*$::' | grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort -u)
[ "${#declared[@]}" -gt 0 ] || { echo "FAIL: no headers found under $root"; exit 1; }

# What the toolchain and the C runtime put into every program, and the
# replaced operators new and delete, which <new> declares.
is_runtime_symbol() {
  case "$1" in
    _start | _init | _fini | main | __bss_start | _end | _edata | __data_start | data_start | \
      __dso_handle | __TMC_END__ | _IO_stdin_used | *@*) return 0 ;;
    "operator new"* | "operator delete"*) return 0 ;;
  esac
  return 1
}

# The names a demangled symbol is made of: "ns::Type::~Type() const" gives
# ns, Type and Type.
name_parts() {
  local name="${1%%(*}"
  name="${name//\[abi:cxx11\]/}"
  name="${name#typeinfo name for }"
  name="${name#typeinfo for }"
  name="${name#vtable for }"
  tr -s ':' '\n' <<<"$name" | sed 's/^~//'
}

symbols="$(nm -C --defined-only "$program" | awk '$2 ~ /^[TDBRGSV]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }')" ||
  { echo "cannot read the symbols of $program"; exit 1; }
[ -n "$symbols" ] || { echo "FAIL: no symbols to check in $program"; exit 1; }
grep -qx "WinMain" <<<"$symbols" || { echo "FAIL: no WinMain among the symbols of $program"; exit 1; }

undeclared=""
while IFS= read -r symbol; do
  is_runtime_symbol "$symbol" && continue
  case "$symbol" in DW.ref.* | *" for std::"*) continue ;; esac
  while IFS= read -r part; do
    [ -z "$part" ] && continue
    if [ -z "${declared[$part]+set}" ]; then
      undeclared+="  $symbol"$'\n'
      break
    fi
  done < <(name_parts "$symbol")
done <<<"$symbols"

if [ -n "$undeclared" ]; then
  echo "FAIL: $program defines symbols that no shipped header declares:"
  printf '%s' "$undeclared"
  status=1
fi
if strings "$program" | grep -q "POMREL_"; then
  echo "FAIL: $program names a variable of ours:"
  strings "$program" | grep "POMREL_" | sed 's/^/  /'
  status=1
fi
[ "$status" -eq 0 ] && echo "ok: every global symbol of $program is declared by a shipped header"
exit "$status"
