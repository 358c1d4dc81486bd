#!/usr/bin/env bash
# End-to-end cases for the real pomrel in faulty surroundings (run under
# scripts/with-xvfb):
#   reliability_e2e.sh CASE POMREL PRESENTATION_DIR TOOLS_DIR GL_COUNTER SLOW_CLOCK
# CASE is one of the functions named case_* below. GL_COUNTER and SLOW_CLOCK
# are the preloaded probes of the toggle cases (gl_counter.c, held_clock.c).
set -u
case_name="$1"
pomrel="$2"
presentation="$3"
tools="$4"
box_recorder="$tools/box-recorder.so"
gl_counter="$5"
held_clock="$6"

. "$(dirname "$0")/e2e_lib.sh"

# Waits up to 15 s until the box log holds $1 lines; prints its caption.
wait_for_box_line() {
  local line="$1" i
  for i in $(seq 1 150); do
    if [ "$(wc -l <"$work/boxes.log")" -ge "$line" ]; then
      sed -n "${line}p" "$work/boxes.log" | cut -f1
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Dismisses $1 boxes one after the other as they appear. Each is logged
# before it is shown, so the log says which caption to look for; SDL may
# give the next box the same window id, so a box counts as gone once the
# log names the next one or no window carries its caption any more.
dismiss_boxes() {
  local count="$1" n caption box i
  for n in $(seq 1 "$count"); do
    caption="$(wait_for_box_line "$n")" || { echo "  box $n was never shown"; return 1; }
    box="$(find_window "$caption")" || { echo "  box $n ($caption) has no window"; return 1; }
    xdotool windowfocus --sync "$box" key --window "$box" Return 2>/dev/null || xdotool key Return
    for i in $(seq 1 100); do
      [ "$(wc -l <"$work/boxes.log")" -gt "$n" ] && break
      window_named "$caption" >/dev/null || break
      sleep 0.1
    done
  done
}

# Boxes the program showed through SDL, as the box recorder wrote them.
boxes_were() {  # boxes_were LINE... (each "caption<TAB>icon<TAB>text")
  local expected
  expected="$(printf '%s\n' "$@")"
  if [ "$(cat "$work/boxes.log")" != "$expected" ]; then
    echo "  boxes shown:"; sed 's/^/    /' "$work/boxes.log"
    echo "  boxes expected:"; printf '    %s\n' "$@"
    return 1
  fi
}

# Boxes written to standard error where there is no display ("caption: text").
boxes_told() {  # boxes_told LINE...: standard error holds these lines, in this order
  local expected actual
  expected="$(printf '%s\n' "$@")"
  actual="$(grep -xF "$expected" "$work/stderr.log")"
  if [ "$actual" != "$expected" ]; then
    echo "  told:"; echo "$actual" | sed 's/^/    /'
    return 1
  fi
}

sound_is_silence() {
  [ -e "$work/sound.raw" ] || return 0
  local rms
  rms="$(sound_value rms)"
  echo "  sound rms $rms"
  awk -v r="$rms" 'BEGIN { exit !(r < 0.001) }'
}

ends_by_itself() {  # ends_by_itself SECONDS
  wait_for_end "$1" || { fail "it ends by itself within $1 s"; return 1; }
  check "it ends by itself with status 0" [ "$exit_status" -eq 0 ]
}

# --- no display, no sound device -------------------------------------------

# No display to put a window on: the mode switch and the window fail, their
# boxes go to standard error, and the program ends at once with status 0.
# runs on: reliability
case_no_display() {
  pomrel_prefix=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR)
  start_pomrel
  wait_for_end 10 || { fail "it ends at once"; return; }
  check "it ends with status 0" [ "$exit_status" -eq 0 ]
  check "the refused mode switch is told on standard error" \
    grep -qx "Error: Mode Switch Failed." "$work/stderr.log"
  check "the window box is told on standard error" \
    grep -qx "Error: Error Creating OpenGL Window" "$work/stderr.log"
  check "the boxes are the mode switch and the window, in order" boxes_told \
    "Error: Mode Switch Failed." "Running In Windowed Mode." "Error: Error Creating OpenGL Window"
  check "nothing but the boxes is told, not even without a runtime folder" [ "$(cat "$work/stderr.log")" = \
    "$(printf '%s\n' "Error: Mode Switch Failed." "Running In Windowed Mode." "Error: Error Creating OpenGL Window")" ]
}

# A video driver that cannot make an OpenGL window: the shell's box on
# standard error, and the program ends at once with status 0.
# runs on: reliability
case_no_opengl() {
  pomrel_prefix=(env -u DISPLAY)
  pomrel_env=(SDL_VIDEODRIVER=dummy)
  start_pomrel
  wait_for_end 10 || { fail "it ends at once"; return; }
  check "it ends with status 0" [ "$exit_status" -eq 0 ]
  check "the boxes are the mode switch and the window, in order" boxes_told \
    "Error: Mode Switch Failed." "Running In Windowed Mode." "Error: Error Creating OpenGL Window"
}

# runs on: reliability
case_no_sound_device() {
  pomrel_env=(SDL_AUDIODRIVER=nonexistent)
  start_pomrel
  dismiss_boxes 2 || fail "both audio boxes appear and are dismissed"
  check "the boxes are the device's, then the load's" boxes_were \
    "Bass error!	information	Can't init bass :/" \
    "Bass error	information	BASS_Init has not been successfully called."
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  check "the picture is shown" eventually 8 shows_picture "$window"
  ends_by_itself 25
  check "nothing was played" [ ! -s "$work/sound.raw" ]
}

# --- each of the three files missing, empty, a directory or unreadable -----
# Four runs give each file each fault once (a Latin square).

picture_box() {  # picture_box FILE FAULT
  case "$2" in
    missing | directory | unreadable) echo "(zolt) Load	information	Could not open file: $1" ;;
  esac
}

module_box() {  # module_box FAULT
  case "$1" in
    empty) echo "Bass error	information	The file's format is not recognised/supported." ;;
    *) echo "Bass error	information	The file could not be opened." ;;
  esac
}

make_faulty() {  # make_faulty FILE FAULT
  local path="$work/$1"
  case "$2" in
    missing) rm -f "$path" ;;
    empty) : >"$path" ;;
    directory) rm -f "$path" && mkdir "$path" ;;
    unreadable) chmod 000 "$path" ;;
  esac
}

# Root reads every file, so an unreadable file needs another user: pomrel then
# runs as nobody, which may enter the work folder and write its logs there.
# The box recorder is preloaded from a copy in the work folder, since the
# build folder may lie where nobody cannot read (a home folder of mode 700).
run_as_nobody() {
  chmod 1777 "$work"
  touch "$work/boxes.log" "$work/sound.raw"
  chmod 666 "$work/boxes.log" "$work/sound.raw"
  chmod 644 "$work"/*.bmp "$work"/VELKO.IT 2>/dev/null
  cp "$box_recorder" "$work/box-recorder.so" && chmod 755 "$work/box-recorder.so"
  box_recorder="$work/box-recorder.so"
  pomrel_prefix=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
}

run_faults() {  # run_faults QUORVANE_FAULT BOAT_FAULT MODULE_FAULT
  echo "  quorvane.bmp $1, boat.bmp $2, VELKO.IT $3"
  case " $* " in *" unreadable "*) run_as_nobody ;; esac
  make_faulty quorvane.bmp "$1"
  make_faulty boat.bmp "$2"
  make_faulty VELKO.IT "$3"
  local expected=()
  local line
  line="$(picture_box quorvane.bmp "$1")" && [ -n "$line" ] && expected+=("$line")
  line="$(picture_box boat.bmp "$2")" && [ -n "$line" ] && expected+=("$line")
  expected+=("$(module_box "$3")")

  start_pomrel
  dismiss_boxes "${#expected[@]}" || fail "every box appears and is dismissed"
  check "the boxes are the ones for these faults, in order" boxes_were "${expected[@]}"
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  check "the quad is drawn white and untextured" eventually 8 shows_white_quad "$window"
  ends_by_itself 25
  check "the batch went on to the second picture" \
    grep -qF "(zolt) loading file: boat.bmp into texture" "$work/stdout.log"
  check "the run was silent" sound_is_silence
}

# Small hostile files in the three files' places: a FIFO with no writer as
# the picture, a progressive JPEG of a thousand empty scans as the second
# picture, and a module whose thousands of sample entries share one sample.
# Each is refused at once, with the box or the line a failed load gives, and
# the presentation goes on and ends by itself.
# runs on: reliability
case_hostile_files() {
  local made="$work/hostile"
  "$tools/write-hostile-inputs" "$made" || { fail "the hostile files are made"; return; }
  rm -f "$work/quorvane.bmp" && mkfifo "$work/quorvane.bmp"
  cp "$made/jpeg-1000-empty-scans-4096.jpg" "$work/boat.bmp"
  cp "$made/it-3999-shared-samples.it" "$work/VELKO.IT"
  start_pomrel
  dismiss_boxes 2 || fail "both boxes appear and are dismissed"
  check "the boxes are the picture's open and the module's memory" boxes_were \
    "(zolt) Load	information	Could not open file: quorvane.bmp" \
    "Bass error	information	There is insufficent memory."
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  check "the quad is drawn white and untextured" eventually 8 shows_white_quad "$window"
  ends_by_itself 25
  check "the picture's open failed" grep -qxF "(zolt) sorry, couldnt open quorvane.bmp!" "$work/stdout.log"
  check "the JPEG stopped at its scan limit" grep -qxF "(jpeg) too many scans: more than 100" "$work/stdout.log"
  check "the run was silent" sound_is_silence
}

# runs on: reliability
case_faults_1() { run_faults missing empty directory; }
# runs on: reliability
case_faults_2() { run_faults empty directory unreadable; }
# runs on: reliability
case_faults_3() { run_faults directory unreadable missing; }
# runs on: reliability
case_faults_4() { run_faults unreadable missing empty; }

# --- a hundred screen-mode rebuilds -----------------------------------------

count_of() { sed -n "s/^$1 //p" "$work/gl.txt" 2>/dev/null; }
resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null; }
window_count() { xwininfo -root -children 2>/dev/null | grep -c '^ *0x'; }

# Presses F1 every 50 ms until the scene has started $1 more times (each
# start generates its two texture names once) or $2 seconds have passed.
press_f1_until_rebuilt() {
  local rebuilds="$1" limit_ms=$(($2 * 1000)) from generations target begun
  from="$(count_of generations)"
  target=$((from + rebuilds))
  begun=$(now_ms)
  while kill -0 "$pid" 2>/dev/null; do
    generations="$(count_of generations)"
    [ "${generations:-0}" -ge "$target" ] && return 0
    [ $(($(now_ms) - begun)) -gt "$limit_ms" ] && return 1
    xdotool key F1 2>/dev/null
    sleep 0.05
  done
  return 1
}

# A hundred rebuilds take longer than the presentation's counted seconds, and
# how much longer depends on the machine's load, so the clock it reads stands
# still while F1 is pressed; SIGUSR1 lets it run on, and the run then ends by
# itself.
start_toggling_pomrel() {
  pomrel_preload="$gl_counter $held_clock"
  pomrel_env=(SDL_OPENGL_LIBRARY="$gl_counter" POMREL_GL_COUNT_FILE="$work/gl.txt" "$@")
  start_pomrel
  find_window 'pomrel!' >/dev/null || { fail "the window appears"; return 1; }
  local i
  for i in $(seq 1 100); do
    [ "$(count_of generations)" = 1 ] && return 0
    sleep 0.1
  done
  fail "the scene starts"
  return 1
}

sample() {  # sample NAME: resident memory, windows, live contexts and names
  eval "$1_rss=$(resident_kib) $1_windows=$(window_count)"
  eval "$1_live=$(count_of live) $1_names=$(count_of names)"
  echo "  after $(( $(count_of generations) - 1 )) rebuilds: $(resident_kib) KiB resident," \
    "$(window_count) windows, $(count_of live) live contexts, $(count_of names) texture names"
}

# runs on: reliability
case_hundred_toggles() {
  start_toggling_pomrel || return
  # Mesa and SDL settle their caches over the first rebuilds; from then on
  # resident memory stays flat but for the allocator's odd step of a
  # megabyte. The bound of 4 MiB over 80 rebuilds is far below what one
  # leaked picture (768 KiB each) or OpenGL context per rebuild would add.
  press_f1_until_rebuilt 20 120 || { fail "twenty rebuilds"; return; }
  sleep 0.3
  sample early
  press_f1_until_rebuilt 80 300 || fail "a hundred rebuilds"
  sleep 0.3
  sample late
  kill -USR1 "$pid"
  check "resident memory does not grow after the first twenty rebuilds" \
    [ $((late_rss - early_rss)) -lt 4096 ]
  check "no X window is left behind" [ "$late_windows" -le "$early_windows" ]
  check "one OpenGL context lives at a time" [ "$late_live" -le 1 -a "$(count_of most_live)" -le 1 ]
  check "a live context holds only its two texture names" [ "$(count_of most_names)" -le 2 ]
  ends_by_itself 40
  echo "  $(count_of created) OpenGL contexts made (SDL makes a probe context per window), $(count_of destroyed) destroyed"
  check "every context was destroyed" [ "$(count_of live)" -eq 0 ]
  check "no audio box after the rebuilds" [ ! -s "$work/boxes.log" ]
  check "the sound plays on through every rebuild" sound_uninterrupted
}

no_leak_reported() { ! grep -q "ERROR: LeakSanitizer" "$work/stderr.log"; }

# The same run with AddressSanitizer's pomrel: LeakSanitizer checks the
# whole run at its end, with only the suppressions of tests/lsan.supp.
# runs on: lsan
case_hundred_toggles_leaks() {
  local suppressions
  suppressions="$(cd "$(dirname "$0")/.." && pwd)/lsan.supp"
  start_toggling_pomrel ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0" \
    LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=1" || return
  press_f1_until_rebuilt 100 400 || fail "a hundred rebuilds"
  echo "  $(( $(count_of generations) - 1 )) rebuilds"
  kill -USR1 "$pid"
  ends_by_itself 60
  check "LeakSanitizer found no leak" no_leak_reported
  echo "  suppressed:"; sed -n '/Suppressions used:/,/^$/p' "$work/stderr.log" | sed 's/^/    /'
}

declare -F "case_$case_name" >/dev/null || { echo "no case $case_name"; exit 2; }
"case_$case_name"
if [ "$failures" -ne 0 ]; then
  echo "--- stdout"; tail -n 30 "$work/stdout.log"
  echo "--- stderr"; grep -v '^ALSA lib' "$work/stderr.log" | tail -n 60
  echo "--- boxes"; cat "$work/boxes.log"
  exit 1
fi
