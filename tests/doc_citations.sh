#!/usr/bin/env bash
# Every test the documents cite by name (`Suite.Case`) exists among the
# tests' sources, so that a document cannot point at a test that was renamed
# or removed.
#   doc_citations.sh PROJECT_ROOT
set -u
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
[ "$status" -eq 0 ] && echo "ok: the $cited tests the documents cite by name exist"
exit "$status"
