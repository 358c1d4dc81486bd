# The failures of a test script, counted: fail says what failed, check runs a
# command and says whether it held. The script ends with [ "$failures" -eq 0 ].
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
check() {  # check DESCRIPTION COMMAND...
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else fail "$what"; fi
}
