#!/usr/bin/env bash
# The tools under faults: of their output (a device node, a full device, a
# write that fails part-way under a file-size limit, a signal during the
# write, a FIFO nobody reads) and of their input (a cut or damaged picture of
# each format, a cut module). One table; each row runs one tool in a fresh
# folder and checks the status it ends with and what it leaves there: a
# device still the device, yesterday's file as it was, no temporary file, no
# file cut short.
#   tool_faults.sh BIN_DIR PRESENTATION_DIR
set -u
bin="$(cd "$1" && pwd)" || exit 1
presentation="$(cd "$2" && pwd)" || exit 1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/failures.sh"
export SDL_AUDIODRIVER=dummy

# The pictures, small: 30 x 20, so that BMP rows are padded; each format as
# the loader takes it, TGA run-length with the TGA 2.0 footer.
f="$work/fixtures"
mkdir "$f"
tga_footer() { printf '\0\0\0\0\0\0\0\0TRUEVISION-XFILE.\0'; }
# put_bytes FILE OFFSET ESCAPED_BYTES: overwrites bytes in place.
put_bytes() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
(
  cd "$f" || exit 1
  convert "$presentation/boat.bmp" -resize '30x20!' -type TrueColor BMP3:pic.bmp &&
    convert pic.bmp -compress RLE tga:- >pic.tga && tga_footer >>pic.tga &&
    convert pic.bmp -strip PNG24:pic.png &&
    convert pic.bmp -strip -quality 90 pic.jpg || exit 1
  # Cut: the BMP in its sixth row (54 header bytes, rows of 92), the others
  # in their image data; the TGA keeps its footer, by which it is known.
  head -c $((54 + 5 * 92 + 40)) pic.bmp >cut.bmp
  { head -c $(($(stat -c %s pic.tga) / 2)) pic.tga && tga_footer; } >cut.tga
  head -c $(($(stat -c %s pic.png) * 3 / 4)) pic.png >cut.png
  head -c $(($(stat -c %s pic.jpg) * 2 / 3)) pic.jpg >cut.jpg
  # Damaged: a header that claims 40 rows for the 20 the file holds; bytes
  # of the compressed data overwritten.
  cp pic.bmp bad.bmp && put_bytes bad.bmp 22 '\050'
  cp pic.tga bad.tga && put_bytes bad.tga 14 '\050'
  cp pic.png bad.png && put_bytes bad.png 400 '\0\0\0\0\0\0\0\0'
  cp pic.jpg bad.jpg && put_bytes bad.jpg 400 '\022\064\126\170\232\274\336\360'
  cp "$presentation/VELKO.IT" tune.it
  head -c 3000 tune.it >cut.it
  printf 'yesterday\n' >yesterday
) || {
  echo "FAIL: the fixtures could not be made"
  exit 1
}
module_size=$(stat -c %s "$f/tune.it")

# What a row may set up in its folder before the tool runs.
yesterdays() {
  local file
  for file in "$@"; do cp "$f/yesterday" "$file"; done
}
node() { mknod "$1" c 1 "$2"; }  # 1 3: as /dev/null; 1 7: as /dev/full, every write fails
fifo_read_once() {               # a reader that takes the first bytes and then reads no more
  mkfifo "$1"
  (exec 3<"$1" && head -c 10 <&3 && exec sleep 60) >/dev/null 2>&1 &
  reader=$!
}

# What a row checks afterwards; each prints what was wrong.
leaves() {  # leaves NAME...: exactly these names in the folder
  local want got
  want="$(printf '%s\n' "$@" | sort)"
  got="$(ls -A | sort)"
  [ "$got" = "$want" ] || echo "the folder holds '$(echo $got)', expected '$(echo $want)'"
}
as_yesterday() {  # as_yesterday NAME...: each still holds yesterday's bytes
  local file
  for file in "$@"; do
    cmp -s "$file" "$f/yesterday" || echo "$file is not yesterday's file"
  done
}
char_device() {  # char_device NAME MINOR: still the device node 1, MINOR
  [ -c "$1" ] && [ "$(stat -c '%t,%T' "$1")" = "1,$(printf '%x' "$2")" ] ||
    echo "$1 is no longer the device 1,$2: $(ls -l "$1" 2>&1)"
}
is_fifo() { [ -p "$1" ] || echo "$1 is no longer a FIFO"; }
same_as() { cmp -s "$1" "$2" || echo "$1 is not $2"; }
mode_is() { [ "$(stat -c %a "$1")" = "$2" ] || echo "$1 has mode $(stat -c %a "$1"), not $2"; }
is_link_to() { [ "$(readlink "$1")" = "$2" ] || echo "$1 is no longer a link to $2"; }
pam_of() {  # pam_of FILE WIDTH HEIGHT: a whole 24-bit PAM of that size
  local header
  header="$(printf 'P7\nWIDTH %s\nHEIGHT %s\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR' "$2" "$3")"
  [ "$(head -n 7 "$1")" = "$header" ] &&
    [ "$(stat -c %s "$1")" -eq $((${#header} + 1 + $2 * $3 * 3)) ] ||
    echo "$1 is not a whole $2 x $3 PAM"
}
says() {  # says PATTERN: a line of standard error matches
  grep -qE -- "$1" "$case_dir.err" ||
    echo "standard error was '$(cat "$case_dir.err")', expected /$1/"
}
says_nothing() { [ ! -s "$case_dir.err" ] || echo "standard error was '$(cat "$case_dir.err")'"; }
prints() { grep -qE -- "$1" "$case_dir.out" || echo "standard output was '$(cat "$case_dir.out")'"; }

# How a row runs its tool: as it is; under a file-size limit of 4 KiB, with
# SIGXFSZ ignored as a script may have it, or at its default; with a signal
# delivered while the output is flushed to the disk (strace stops the tool
# at fsync, which only a finished temporary gets); with SIGTERM once it
# blocks writing a FIFO that is no longer read; with a signal once it
# catches SIGINT and SIGTERM. The last two wait a bounded while for that
# state and send the signal even if it never came: the checks then tell.
plain() { "$@"; }
limited() { (trap '' XFSZ && ulimit -f 4 && exec "$@"); }
limited_default() { (ulimit -f 4 && exec "$@"); }
at_fsync() {
  local signal="$1"
  shift
  strace -o /dev/null -e trace=fsync -e inject=fsync:signal="$signal" "$@"
}
stalled_then_term() {
  "$@" &
  local tool=$!
  for _ in $(seq 200); do
    grep -q pipe_write "/proc/$tool/wchan" 2>/dev/null && break
    sleep 0.05
  done
  kill -TERM "$tool"
  wait "$tool"
}
caught_then() {
  local signal="$1"
  shift
  # With job control a command started in the background keeps SIGINT;
  # without, the shell has it ignore SIGINT.
  set -m
  "$@" &
  local tool=$! caught both=$(((1 << (2 - 1)) | (1 << (15 - 1))))
  set +m
  for _ in $(seq 200); do
    caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$tool/status" 2>/dev/null)
    [ -n "$caught" ] && [ $((0x$caught & both)) -eq "$both" ] && break
    sleep 0.05
  done
  kill -"$signal" "$tool"
  wait "$tool"
}

# NAME | SET-UP | RUN | TOOL AND ARGUMENTS | STATUS | CHECKS
# Each runs in the row's own folder; the checks are commands, ";" between
# them. $f is the fixtures' folder.
n=0
while IFS='|' read -r -u 3 name setup runner command want checks; do
  [ -n "$name" ] || continue
  n=$((n + 1))
  case_dir="$work/case$n"
  mkdir "$case_dir" && cd "$case_dir" || exit 1
  if [[ "$setup" == *node* ]] && [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: $name: making a device node needs root"
    continue
  fi
  reader=""
  if ! eval "$setup"; then
    fail "$name: the set-up failed"
    continue
  fi
  eval "$runner $bin/$command" </dev/null >"$case_dir.out" 2>"$case_dir.err"
  status=$?
  if [ -n "$reader" ]; then
    kill "$reader" 2>/dev/null
    wait "$reader" 2>/dev/null
  fi
  problems="$(eval "$checks")"
  [ "$status" -eq "$want" ] || problems="exit $status, expected $want${problems:+; }$problems"
  if [ -n "$problems" ]; then fail "$name: $problems"; else echo "ok: $name"; fi
done 3<<'ROWS'
decode-image to a device node|node out 3|plain|decode-image $f/pic.bmp out|0|char_device out 3; leaves out; says_nothing
make-module to a device node|node out 3|plain|make-module out|0|char_device out 3; leaves out; says_nothing
make-pictures to device nodes|node quorvane.bmp 3; node boat.bmp 3|plain|make-pictures .|0|char_device quorvane.bmp 3; char_device boat.bmp 3; leaves quorvane.bmp boat.bmp
decode-image to a full device|node out 7|plain|decode-image $f/pic.bmp out|1|char_device out 7; leaves out; says "^decode-image: out: cannot write: No space left on device$"
make-module to a full device|node out 7|plain|make-module out|1|char_device out 7; leaves out; says "^make-module: out: cannot write: No space left on device$"
make-pictures, its second picture to a full device|node boat.bmp 7|plain|make-pictures .|1|char_device boat.bmp 7; same_as quorvane.bmp $presentation/quorvane.bmp; leaves quorvane.bmp boat.bmp; says "^make-pictures: ./boat.bmp: cannot write: No space left on device$"
decode-image over yesterday's file, the write failing part-way|yesterdays out.pam|limited|decode-image $presentation/boat.bmp out.pam|1|as_yesterday out.pam; leaves out.pam; says "^decode-image: out.pam: cannot write: File too large$"
make-module over yesterday's file, the write failing part-way|yesterdays tune.it|limited|make-module tune.it|1|as_yesterday tune.it; leaves tune.it; says "^make-module: tune.it: cannot write: File too large$"
make-module over yesterday's file, SIGXFSZ at its default|yesterdays tune.it|limited_default|make-module tune.it|1|as_yesterday tune.it; leaves tune.it; says "^make-module: tune.it: cannot write: File too large$"
make-pictures over yesterday's files, the write failing part-way|yesterdays quorvane.bmp boat.bmp|limited|make-pictures .|1|as_yesterday quorvane.bmp boat.bmp; leaves quorvane.bmp boat.bmp; says "^make-pictures: ./quorvane.bmp: cannot write: File too large$"
make-module to a new file, the write failing part-way|true|limited|make-module tune.it|1|leaves
decode-image over yesterday's file, SIGTERM during the write|yesterdays out.pam|at_fsync TERM|decode-image $f/pic.bmp out.pam|143|as_yesterday out.pam; leaves out.pam
make-module over yesterday's file, SIGINT during the write|yesterdays tune.it|at_fsync INT|make-module tune.it|130|as_yesterday tune.it; leaves tune.it
make-pictures into an empty folder, SIGTERM during the write|true|at_fsync TERM|make-pictures .|143|leaves
decode-image to a FIFO that is no longer read, then SIGTERM|fifo_read_once out|stalled_then_term|decode-image $presentation/boat.bmp out|143|is_fifo out; leaves out
make-pictures to a FIFO that is no longer read, then SIGTERM|fifo_read_once quorvane.bmp|stalled_then_term|make-pictures .|143|is_fifo quorvane.bmp; leaves quorvane.bmp
make-module over yesterday's file of its own mode|yesterdays tune.it; chmod 640 tune.it|plain|make-module tune.it|0|same_as tune.it $f/tune.it; mode_is tune.it 640; leaves tune.it
make-module through a link to yesterday's file|yesterdays tune.it; ln -s tune.it link.it|plain|make-module link.it|0|is_link_to link.it tune.it; same_as tune.it $f/tune.it; leaves tune.it link.it
decode-image of a whole BMP|true|plain|decode-image $f/pic.bmp out.pam|0|pam_of out.pam 30 20; says_nothing
decode-image of a cut BMP|true|plain|decode-image $f/cut.bmp out.pam|3|pam_of out.pam 30 20; says "^decode-image: $f/cut.bmp: damaged: the file ends after 5 of 20 rows; the 15 rows after them are missing \(zero\)$"
decode-image of a BMP whose header claims more rows|true|plain|decode-image $f/bad.bmp out.pam|3|pam_of out.pam 30 40; says "^decode-image: $f/bad.bmp: damaged: the file ends after 20 of 40 rows; the 20 rows after them are missing \(zero\)$"
decode-image of a whole TGA|true|plain|decode-image $f/pic.tga out.pam|0|pam_of out.pam 30 20; says_nothing
decode-image of a cut TGA|true|plain|decode-image $f/cut.tga out.pam|3|pam_of out.pam 30 20; says "^decode-image: $f/cut.tga: damaged: the file ends after [0-9]+ of 20 rows; "
decode-image of a TGA whose header claims more rows|true|plain|decode-image $f/bad.tga out.pam|3|pam_of out.pam 30 40; says "^decode-image: $f/bad.tga: damaged: the file ends after [0-9]+ of 40 rows; "
decode-image of a whole PNG|true|plain|decode-image $f/pic.png out.pam|0|pam_of out.pam 30 20; says_nothing
decode-image of a cut PNG|true|plain|decode-image $f/cut.png out.pam|3|pam_of out.pam 30 20; says "^libpng error: "; says "^decode-image: $f/cut.png: damaged: libpng stopped after [0-9]+ of 20 rows \(its message above says why\); "
decode-image of a PNG with damaged data|true|plain|decode-image $f/bad.png out.pam|3|pam_of out.pam 30 20; says "^libpng error: "; says "^decode-image: $f/bad.png: damaged: libpng stopped after [0-9]+ of 20 rows"
decode-image of a whole JPEG|true|plain|decode-image $f/pic.jpg out.pam|0|pam_of out.pam 30 20; says_nothing
decode-image of a cut JPEG|true|plain|decode-image $f/cut.jpg out.pam|3|pam_of out.pam 30 20; says "^Premature end of JPEG file$"; says "^decode-image: $f/cut.jpg: damaged: libjpeg reported the data damaged"
decode-image of a JPEG with damaged data|true|plain|decode-image $f/bad.jpg out.pam|3|pam_of out.pam 30 20; says "^Corrupt JPEG data"; says "^decode-image: $f/bad.jpg: damaged: libjpeg reported the data damaged"
decode-image of a cut picture to standard output|true|plain|decode-image $f/cut.bmp -|3|pam_of $case_dir.out 30 20; says "^decode-image: $f/cut.bmp: damaged: the file ends after 5 of 20 rows"; leaves
play-module of a whole module|true|plain|play-module --seconds 0.2 $f/tune.it|0|says_nothing
play-module of a cut module|true|plain|play-module --seconds 0.2 $f/cut.it|0|says "^play-module: $f/cut.it: the file ends after 3000 of the $module_size bytes its headers describe: [0-9]+ of [0-9]+ samples (and [0-9]+ of [0-9]+ patterns )?are cut short or missing$"
play-module of a cut module from standard input|true|plain|play-module --seconds 0.2 - <$f/cut.it|0|says "^play-module: standard input: the file ends after 3000 of the $module_size bytes"
play-module, SIGTERM while it plays|true|caught_then TERM|play-module --seconds 20 $f/tune.it|143|prints "^underruns: [0-9]+$"; leaves
play-module, SIGINT while it plays|true|caught_then INT|play-module --seconds 20 $f/tune.it|130|prints "^underruns: [0-9]+$"; leaves
ROWS
cd "$work" || exit 1

[ "$failures" -eq 0 ] && echo "ok: every tool leaves its output whole or as it was"
[ "$failures" -eq 0 ]
