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
run make-module -
expect "make-module -" 2 "" "^make-module: unknown option -"
[ -z "$(left_behind)" ] || fail "make-module -: left $(left_behind)"
run make-module -- -tune.it
expect "make-module -- -tune.it" 0 "" ""
[ -s "$work/run/-tune.it" ] || fail "make-module -- -tune.it: wrote no -tune.it"

run make-pictures -pictures
expect "make-pictures -pictures" 2 "" "^make-pictures: unknown option -pictures"
mkdir "$work/run/-pictures"
(cd "$work/run" && "$bin/make-pictures" -- -pictures) || fail "make-pictures -- -pictures: exit $?"
[ -s "$work/run/-pictures/quorvane.bmp" ] && [ -s "$work/run/-pictures/boat.bmp" ] ||
  fail "make-pictures -- -pictures: the pictures are not in -pictures"

# A tool's own failures name the file and say why.
run make-pictures missing-folder
expect "make-pictures missing-folder" 1 "" \
  "^make-pictures: cannot write missing-folder/quorvane.bmp: No such file or directory$"
run make-module missing-folder/tune.it
expect "make-module missing-folder/tune.it" 1 "" \
  "^make-module: missing-folder/tune.it: No such file or directory$"
run play-module --seconds soon tune.it
expect "play-module --seconds soon" 2 "" "^play-module: --seconds needs a number of seconds"
run play-module --seconds
expect "play-module --seconds" 2 "" "^play-module: --seconds needs a value"

[ "$failures" -eq 0 ] && echo "ok: every tool reads its command line as expected"
[ "$failures" -eq 0 ]
