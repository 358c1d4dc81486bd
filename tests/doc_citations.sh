#!/usr/bin/env bash
# Every test the documents cite by name exists, so that a document cannot
# point at a test that was renamed or removed: a GoogleTest case
# (`Suite.Case`) among the tests' sources, and an end-to-end test
# (`pomrel_e2e_escape`; `windows_sound_e2e_*` for a family) among the tests
# the build registers.
#   doc_citations.sh PROJECT_ROOT BUILD_DIR
set -u
build="$(cd "$2" && pwd)" || exit 1
cd "$1" || exit 1
documents=$(git ls-files '*.md' 2>/dev/null) || documents=$(find . -path ./build\* -prune -o -name '*.md' -print)
status=0
cited=0
# shellcheck disable=SC2086
while IFS=: read -r document citation; do
  cited=$((cited + 1))
  suite="${citation%%.*}"
  case_name="${citation#*.}"
  if ! grep -rqE "TEST(_F|_P)?\($suite, *$case_name\)" tests/; then
    echo "FAIL: $document cites $suite.$case_name, which no test defines"
    status=1
  fi
done < <(grep -oE '`[A-Z][A-Za-z0-9]*\.[A-Z][A-Za-z0-9]*`' $documents | tr -d '`')

registered="$(cd "$build" && ctest -N | sed -n 's/^ *Test *#[0-9]*: //p')"
[ -n "$registered" ] || { echo "FAIL: no tests registered in $build"; exit 1; }
# shellcheck disable=SC2086
while IFS=: read -r document citation; do
  cited=$((cited + 1))
  family="${citation%\*}"
  if [ "$family" != "$citation" ]; then
    grep -q "^$family" <<<"$registered" && continue
  elif grep -qx "$citation" <<<"$registered"; then
    continue
  fi
  echo "FAIL: $document cites the test $citation, which the build does not register"
  status=1
done < <(grep -oE '`[a-z0-9_]+_e2e_[a-z0-9_]*\*?`' $documents | tr -d '`')

[ "$status" -eq 0 ] && echo "ok: the $cited tests the documents cite by name exist"
exit "$status"
