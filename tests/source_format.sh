#!/usr/bin/env bash
# Every C and C++ file of the project is laid out as .clang-format says;
# the libraries' own sources in third_party/ keep their authors' layout.
#   source_format.sh PROJECT_ROOT
set -u
cd "$1" || exit 1
files=$(git ls-files '*.c' '*.cpp' '*.h' ':!third_party/' 2>/dev/null) ||
  files=$(find . \( -path ./build\* -o -path ./third_party \) -prune -o \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print)
# shellcheck disable=SC2086
if ! clang-format --dry-run --Werror $files; then
  echo "FAIL: run clang-format -i on the files above"
  exit 1
fi
echo "ok: $(echo "$files" | wc -w) files as .clang-format lays them out"
