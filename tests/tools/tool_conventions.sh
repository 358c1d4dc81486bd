#!/usr/bin/env bash
# The command line every tool reads, as users of command-line tools expect
# it: help and version on standard output with status 0, a mistake with
# status 2 and the usage on standard error, and no file ever written under
# an option's name. Each run is in an empty folder, which must stay empty
# unless the case writes something.
#   tool_conventions.sh BIN_DIR VERSION
set -u
bin="$(cd "$1" && pwd)" || exit 1
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/failures.sh"

# run TOOL ARGS...: runs it in a fresh empty folder $work/run; sets status,
# out and err.
run() {
  local tool="$1"
  shift
  rm -rf "$work/run" && mkdir "$work/run"
  (cd "$work/run" && SDL_AUDIODRIVER=dummy "$bin/$tool" "$@" >"$work/out" 2>"$work/err")
  status=$?
  out="$(cat "$work/out")"
  err="$(cat "$work/err")"
}

left_behind() { ls -A "$work/run"; }

# expect WHAT STATUS OUT_PATTERN ERR_PATTERN: the last run's status, and its
# standard output and error matching the grep patterns ("" for empty).
expect() {
  local what="$1" want_status="$2" out_pattern="$3" err_pattern="$4"
  [ "$status" -eq "$want_status" ] || fail "$what: exit $status, expected $want_status"
  if [ -z "$out_pattern" ]; then
    [ -z "$out" ] || fail "$what: printed on standard output: $out"
  else
    grep -qE -- "$out_pattern" <<<"$out" || fail "$what: standard output was '$out'"
  fi
  if [ -z "$err_pattern" ]; then
    [ -z "$err" ] || fail "$what: printed on standard error: $err"
  else
    grep -qE -- "$err_pattern" <<<"$err" || fail "$what: standard error was '$err'"
  fi
}

tools=(decode-image play-module make-module make-pictures make-icon)

# Every tool: help, version and mistakes, with nothing left behind.
for tool in "${tools[@]}"; do
  for help in -h --help; do
    run "$tool" "$help"
    expect "$tool $help" 0 "^usage: $tool " ""
    grep -q -- "--version" <<<"$out" || fail "$tool $help: the help does not name --version"
    [ -z "$(left_behind)" ] || fail "$tool $help: left $(left_behind)"
  done
  run "$tool" --version
  expect "$tool --version" 0 "^$tool \(pomrel\) $version\$" ""
  [ "$(wc -l <"$work/out")" -eq 1 ] || fail "$tool --version: more than one line"
  [ -z "$(left_behind)" ] || fail "$tool --version: left $(left_behind)"
  for mistake in --bogus -x; do
    run "$tool" "$mistake" file
    expect "$tool $mistake" 2 "" "^$tool: unknown option $mistake"
    grep -q "^usage: $tool " <<<"$err" || fail "$tool $mistake: no usage on standard error"
    [ -z "$(left_behind)" ] || fail "$tool $mistake: left $(left_behind)"
  done
  run "$tool"
  expect "$tool without operands" 2 "" "^usage: $tool "
  # An option anywhere before "--" is read as one, after the operands too.
  run "$tool" file --help
  expect "$tool file --help" 0 "^usage: $tool " ""
done

# Names that start with "-": refused as options, taken after "--".
run make-module -tune.it
expect "make-module -tune.it" 2 "" "^make-module: unknown option -tune.it"
[ -z "$(left_behind)" ] || fail "make-module -tune.it: left $(left_behind)"
run make-module -- -tune.it
expect "make-module -- -tune.it" 0 "" ""
[ -s "$work/run/-tune.it" ] || fail "make-module -- -tune.it: wrote no -tune.it"

run make-pictures -pictures
expect "make-pictures -pictures" 2 "" "^make-pictures: unknown option -pictures"
run make-pictures -
expect "make-pictures -" 2 "" '^make-pictures: "-" is no folder'
[ -z "$(left_behind)" ] || fail "make-pictures -: left $(left_behind)"
mkdir "$work/run/-pictures"
(cd "$work/run" && "$bin/make-pictures" -- -pictures) || fail "make-pictures -- -pictures: exit $?"
[ -s "$work/run/-pictures/quorvane.bmp" ] && [ -s "$work/run/-pictures/boat.bmp" ] ||
  fail "make-pictures -- -pictures: the pictures are not in -pictures"

# "-" as a standard stream: make-module writes the module to standard
# output, the same bytes as to a file; play-module reads it from standard input.
run make-module tune.it
expect "make-module tune.it" 0 "" ""
cp "$work/run/tune.it" "$work/tune.it"
(cd "$work/run" && "$bin/make-module" - >"$work/piped.it" 2>"$work/err")
status=$?
[ "$status" -eq 0 ] || fail "make-module -: exit $status: $(cat "$work/err")"
cmp -s "$work/piped.it" "$work/tune.it" || fail "make-module -: not the module make-module tune.it writes"
run play-module --seconds 0.2 - <"$work/tune.it"
expect "play-module --seconds 0.2 -" 0 "^underruns: [0-9]+$" ""

# Options with a value take it after "=" as well; one without refuses one.
run play-module --seconds=0.2 "$work/tune.it"
expect "play-module --seconds=0.2" 0 "^underruns: [0-9]+$" ""
run play-module --progress=yes "$work/tune.it"
expect "play-module --progress=yes" 2 "" "^play-module: --progress takes no value$"
run play-module --secs=2 "$work/tune.it"
expect "play-module --secs=2" 2 "" "^play-module: unknown option --secs=2 "

# A mistake is told as what it is: a missing number, a number that plays
# nothing, operands missing or too many.
run play-module --seconds soon tune.it
expect "play-module --seconds soon" 2 "" '^play-module: --seconds needs a number of seconds, not "soon"$'
run play-module --seconds tune.it
expect "play-module --seconds tune.it" 2 "" '^play-module: --seconds needs a number of seconds, not "tune.it"$'
run play-module --seconds
expect "play-module --seconds" 2 "" "^play-module: --seconds needs a value$"
for zero in 0 0.0 =0; do
  if [ "$zero" = =0 ]; then run play-module --seconds=0 tune.it; else run play-module --seconds "$zero" tune.it; fi
  expect "play-module --seconds $zero" 2 "" "^play-module: --seconds needs a number above 0, not \"${zero#=}\"$"
done
for tool in decode-image play-module make-module make-pictures; do
  run "$tool" one two three
  case "$tool" in
    decode-image) wanted='"three" on\): needs PICTURE and OUT.pam' ;;
    *) wanted='"two" on\): needs one ' ;;
  esac
  expect "$tool one two three" 2 "" "^$tool: too many operands \(from $wanted"
  [ -z "$(left_behind)" ] || fail "$tool one two three: left $(left_behind)"
done

# A tool's own failures name the file and say why, in one line.
run make-pictures missing-folder
expect "make-pictures missing-folder" 1 "" \
  "^make-pictures: missing-folder/quorvane.bmp: cannot write: No such file or directory$"
run make-module missing-folder/tune.it
expect "make-module missing-folder/tune.it" 1 "" \
  "^make-module: missing-folder/tune.it: cannot write: No such file or directory$"
run decode-image missing.bmp out.pam
expect "decode-image missing.bmp" 1 "^\(zolt\) sorry, couldnt open missing.bmp!$" \
  "^decode-image: missing.bmp: No such file or directory$"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "decode-image missing.bmp: more than one line on standard error: $err"

[ "$failures" -eq 0 ] && echo "ok: every tool reads its command line as expected"
[ "$failures" -eq 0 ]
