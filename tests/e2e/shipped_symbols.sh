#!/usr/bin/env bash
# The program as it ships carries nothing that only tests use. Four rules:
#
# Declared: it defines no global symbol but the ones the headers it is built
# from declare: the Win32 and audio headers, the system's own headers and
# those of the layers beneath it. The folders that only tests, benchmarks and
# fuzzers link (platform/*/testing, the scripted double) are not among them.
#
# Listed: it defines none of the names in test_only_symbols.txt, beside this
# script, nor any function the seams' headers (platform/*/testing/*.h,
# platform/win32/double/*.h) declare. A name counts when it is a symbol of the
# program (local and weak ones too) or a field of a record its debug
# information describes. This holds the hooks that shipped code does call but
# that only tests make do anything.
#
# Used: every global function and variable it defines (nm's T, D, B and R) is
# used by what ships. A definition is used when an object file linked into
# one of the shipped programs (the LINK_LINEs) refers to it by a relocation,
# outside the debug information, its own file included (a call to a
# compiler's clone of it, ".isra.0", ".constprop.0", counts); when the
# compiler inlined it somewhere in the program, as the debug information
# records, so that the rule does not change with the optimisation level; or
# when the program exports it to the shared libraries it loads (the replaced
# operators new and delete). The platform's own operations (windows.h and the
# audio headers in platform/bass/include) and the entry points need no user.
# So a new hook that only a test calls fails here without being listed. Weak
# definitions (inline functions, templates) are left out: they are only
# emitted where something uses them. A definition that only another unused
# one refers to passes until that one is gone.
#
# Named: no variable of ours (POMREL_) is named in it.
#
# The debug information must be there (-g, as RelWithDebInfo builds, which
# scripts/run uses), or fields and inlined calls cannot be seen; the check
# says so and fails. Link-time optimisation leaves no code in the object
# files and makes WinMain local, which the check also reports as a failure.
#   shipped_symbols.sh PROGRAM SOURCE_ROOT LINK_LINE...
# A LINK_LINE is a file holding the command that linked a shipped program
# (CMake's link.txt, in CMakeFiles/TARGET.dir/), PROGRAM's among them; its
# objects and libraries are named relative to the folder above CMakeFiles/.
set -u
program="$1"
root="$2"
shift 2
links=("$@")
here="$(cd "$(dirname "$0")" && pwd)"
status=0
failed() {
  echo "FAIL: $*"
  status=1
}

shipped_headers() {
  find "$root/shell" "$root/scene" "$root/music" "$root/image_loader" "$root/platform" \
    -name '*.h' -not -path '*/testing/*' -not -path '*/double/*' | sort
}
platform_headers() {
  echo "$root/platform/win32/include/windows.h"
  find "$root/platform/bass/include" -name '*.h' | sort
}
seam_headers() {
  find "$root/platform" -name '*.h' \( -path '*/testing/*' -o -path '*/double/*' \) | sort
}

# Every name the given headers use outside comments.
header_names() {
  xargs sed 's://.*$::' | grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort -u
}
declare -A declared platform_names
while IFS= read -r name; do declared["$name"]=1; done < <(shipped_headers | header_names)
# platform_names is read through all_parts_in's name reference.
# shellcheck disable=SC2034
while IFS= read -r name; do platform_names["$name"]=1; done < <(platform_headers | header_names)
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
# True when every part of the symbol is among the names of the array $2.
all_parts_in() {
  local -n names="$2"
  local part
  while IFS= read -r part; do
    [ -z "$part" ] && continue
    [ -n "${names[$part]+set}" ] || return 1
  done < <(name_parts "$1")
  return 0
}

all_symbols="$(nm -C --defined-only "$program")" || { echo "cannot read the symbols of $program"; exit 1; }
symbols="$(awk '$2 ~ /^[TDBRGSV]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' <<<"$all_symbols")"
[ -n "$symbols" ] || { echo "FAIL: no symbols to check in $program"; exit 1; }
grep -qx "WinMain" <<<"$symbols" || { echo "FAIL: no WinMain among the symbols of $program"; exit 1; }

# --- Declared
undeclared=""
while IFS= read -r symbol; do
  is_runtime_symbol "$symbol" && continue
  case "$symbol" in DW.ref.* | *" for std::"*) continue ;; esac
  all_parts_in "$symbol" declared || undeclared+="  $symbol"$'\n'
done <<<"$symbols"
if [ -n "$undeclared" ]; then
  failed "$program defines symbols that no shipped header declares:"
  printf '%s' "$undeclared"
fi

# --- What the debug information says: the fields of every record, as
# Type::field, and the functions inlined somewhere, by their linkage names.
# An inlined call names the function's abstract instance, which has the
# linkage name itself or refers to the declaration that has it.
dwarf="$(readelf --debug-dump=info "$program" 2>/dev/null | awk '
  function value(v) { v = $0; sub(/.*: /, "", v); gsub(/[<>]/, "", v); return v }
  /^ *<[0-9a-f]+><[0-9a-f]+>: Abbrev Number: [1-9]/ {
    header = $1; gsub(/[<>:]/, " ", header); split(header, at, " ")
    depth = at[1] + 0; die = "0x" at[2]; tag = $NF; gsub(/[()]/, "", tag)
    scope[depth] = ""
    if (tag == "DW_TAG_inlined_subroutine") inlined[die] = 1
    next
  }
  /DW_AT_name / {
    name = value()
    if (tag == "DW_TAG_namespace" || tag == "DW_TAG_structure_type" || tag == "DW_TAG_class_type" ||
        tag == "DW_TAG_union_type") scope[depth] = name
    if (tag == "DW_TAG_member") {
      qualified = ""
      for (d = 1; d < depth; d++) if (scope[d] != "") qualified = qualified scope[d] "::"
      print "field " qualified name
    }
  }
  /DW_AT_linkage_name/ { linkage[die] = value() }
  /DW_AT_specification/ { refers[die] = value() }
  /DW_AT_abstract_origin/ { refers[die] = value() }
  END {
    for (die in inlined) {
      at_die = refers[die]
      for (hops = 0; at_die != "" && !(at_die in linkage) && hops < 8; hops++) at_die = refers[at_die]
      if (at_die in linkage) print "inlined " linkage[at_die]
    }
  }' | sort -u)"
grep -q '^field ' <<<"$dwarf" ||
  { echo "FAIL: $program carries no debug information; build it with -g (RelWithDebInfo)"; exit 1; }
fields="$(sed -n 's/^field //p' <<<"$dwarf")"

# --- Listed
# The listed names, then the functions the seams' headers declare at file
# level, qualified by the namespace they are in.
test_only_names() {
  local seams
  sed 's/#.*$//; s/[[:space:]]*$//; /^$/d' "$here/test_only_symbols.txt"
  mapfile -t seams < <(seam_headers)
  awk '
    /^namespace [A-Za-z_][A-Za-z0-9_]* \{/ { ns = $2 "::"; next }
    /^}  \/\/ namespace/ { ns = ""; next }
    /^(typedef|struct|class|union|enum|using|template|#)/ { next }
    /^[A-Za-z_]/ && match($0, /[A-Za-z_][A-Za-z0-9_]*\(/) {
      print ns substr($0, RSTART, RLENGTH - 1)
    }' "${seams[@]}"
}
# A name matches where it stands whole, not as part of a longer name:
# "ns::Reset" matches "ns::Reset()" and "ns::Reset::Part", not "ns::ResetAll"
# or "other::ns::Reset".
defined_names="$(awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }' <<<"$all_symbols")"
listed=""
while IFS= read -r name; do
  pattern="(^|[^A-Za-z0-9_:])${name}([^A-Za-z0-9_]|$)"
  hits="$(grep -E -- "$pattern" <<<"$defined_names"$'\n'"$fields" | sed 's/ \[clone .*\]$//' | sort -u)"
  [ -z "$hits" ] && continue
  more=$(($(wc -l <<<"$hits") - 1))
  listed+="  $name: $(head -n 1 <<<"$hits")"
  [ "$more" -gt 0 ] && listed+=" (and $more more)"
  listed+=$'\n'
done < <(test_only_names | sort -u)
if [ -n "$listed" ]; then
  failed "$program defines what only tests use:"
  printf '%s' "$listed"
fi

# --- Used
# Every symbol the shipped programs' objects relocate against, by its
# demangled name, with the suffix of a compiler's clone (".isra.0",
# ".constprop.0", ".cold") taken off: a call to the clone uses the function.
link_inputs() {
  local line="$1" dir
  dir="$(dirname "$(dirname "$(dirname "$line")")")"
  tr -d '"' <"$line" | tr -s ' ' '\n' | grep -E '\.(o|a)$' | while IFS= read -r input; do
    case "$input" in /*) echo "$input" ;; *) echo "$dir/$input" ;; esac
  done
}
[ "${#links[@]}" -gt 0 ] || { echo "FAIL: no link line given"; exit 1; }
inputs=()
for line in "${links[@]}"; do
  [ -r "$line" ] || { echo "FAIL: cannot read the link line $line"; exit 1; }
  mapfile -t -O "${#inputs[@]}" inputs < <(link_inputs "$line")
done
[ "${#inputs[@]}" -gt 0 ] || { echo "FAIL: no objects in the link lines ${links[*]}"; exit 1; }
for input in "${inputs[@]}"; do
  [ -r "$input" ] || { echo "FAIL: cannot read $input, which a link line names"; exit 1; }
done
declare -A used
while IFS= read -r name; do used["$name"]=1; done < <(
  {
    readelf -rW "${inputs[@]}" | awk '
      /^Relocation section/ { debug = ($3 ~ /debug/) }
      !debug && $3 ~ /^R_/ && $5 !~ /^\./ { sub(/\..*$/, "", $5); print $5 }'
    sed -n 's/^inlined //p' <<<"$dwarf"
  } | sort -u | c++filt
  nm -C -D --defined-only "$program" | awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }'
)
unused=""
while IFS= read -r symbol; do
  [ -n "${used[$symbol]+set}" ] && continue
  is_runtime_symbol "$symbol" && continue
  all_parts_in "$symbol" platform_names && continue
  unused+="  $symbol"$'\n'
done < <(awk '$2 ~ /^[TDBR]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' <<<"$all_symbols" | sort -u)
if [ -n "$unused" ]; then
  failed "$program defines global functions or variables that nothing shipped uses:"
  printf '%s' "$unused"
fi

# --- Named
if strings "$program" | grep -q "POMREL_"; then
  failed "$program names a variable of ours:"
  strings "$program" | grep "POMREL_" | sed 's/^/  /'
fi
[ "$status" -eq 0 ] && echo "ok: $program defines what its headers declare, nothing only tests use, and nothing unused"
exit "$status"
