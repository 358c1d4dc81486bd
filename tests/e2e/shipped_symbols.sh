#!/usr/bin/env bash
# The program as it ships: none of the tests' seams are in it, neither the
# functions through which tests steer the platform layers nor a variable
# through which a run could be watched.
#   shipped_symbols.sh PROGRAM
set -u
program="$1"
status=0
symbols="$(nm -C "$program")" || { echo "cannot read the symbols of $program"; exit 1; }
for seam in BassTesting SetMessageBoxHook ForgetForcedLoadFailure; do
  if grep -q "$seam" <<<"$symbols"; then
    echo "FAIL: $program carries $seam:"
    grep "$seam" <<<"$symbols" | sed 's/^/  /'
    status=1
  fi
done
if strings "$program" | grep -q "POMREL_"; then
  echo "FAIL: $program names a variable of ours:"
  strings "$program" | grep "POMREL_" | sed 's/^/  /'
  status=1
fi
# A seam that was left in would show here; a stripped program would hide it.
grep -q " T WinMain" <<<"$symbols" || { echo "FAIL: no symbols to check in $program"; status=1; }
[ "$status" -eq 0 ] && echo "ok: $program carries no test seam"
exit "$status"
