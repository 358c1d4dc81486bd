# Cases on a real sound server: a PulseAudio server of the test's own
# (scripts/with-pulseaudio) with a null sink, "recorded", whose monitor parec
# records while the player plays. A dropout is a run of exact digital silence
# of 5 ms or more inside the tune (sound-check): what a sink is given when an
# output could not deliver in time. The tune itself has none.
#
# The sourcing script has sourced e2e_lib.sh and may replace use_sound_server
# (the Windows program reaches the server through Wine's own driver) and
# stalls_counted.

use_sound_server() { pomrel_audio=(SDL_AUDIODRIVER=pulseaudio); }

# The load of a machine at work on something else, as stress-ng makes it.
load_pid=""
start_load() {
  mkdir -p "$work/load"
  stress-ng --cpu 2 --vm 2 --vm-bytes 512M --hdd 1 --hdd-bytes 256M --temp-path "$work/load" \
    >"$work/load.log" 2>&1 &
  load_pid=$!
  sleep 2
}
stop_load() {
  [ -n "$load_pid" ] || return 0
  kill -TERM "$load_pid" 2>/dev/null
  wait "$load_pid" 2>/dev/null
  load_pid=""
}

# Records the sink into $sound_file (raw 44.1 kHz stereo) until stop_recording.
# parec delivers its first data up to a second late; the player starts once it
# has.
recorder_pid=""
start_recording() {
  sound_file="$work/recording.raw"
  : >"$sound_file"
  parec -d recorded.monitor --raw --format=s16le --rate=44100 --channels=2 >"$sound_file" 2>/dev/null &
  recorder_pid=$!
  within_ms 5000 test -s "$sound_file" || echo "  parec recorded nothing in 5 s"
}
# Once stopped, the recording is measured once against openmpt123's render
# (sound-check), and the cases read what it printed.
stop_recording() {
  sleep 0.5
  kill -INT "$recorder_pid" 2>/dev/null
  wait "$recorder_pid" 2>/dev/null
  recorder_pid=""
  "$tools/sound-check" "$sound_file" "$(render_of_the_module)" >"$work/recording.report"
}
stop_sound_helpers() {
  stop_load
  [ -n "$recorder_pid" ] && kill "$recorder_pid" 2>/dev/null
  return 0
}

# openmpt123's render of the module, long enough for the comparison's search.
render_of_the_module() {
  [ -s "$work/VELKO.IT.wav" ] ||
    (cd "$work" && openmpt123 --render --repeat -1 --end-time 20 --no-float --samplerate 44100 -q \
      --force VELKO.IT >/dev/null 2>&1)
  echo "$work/VELKO.IT.wav"
}

recording_value() { sed -n "s/^$1=//p" "$work/recording.report"; }

recording_follows_the_render() {  # recording_follows_the_render [LEAST_MATCH]
  local rms match
  rms="$(recording_value rms)"
  match="$(recording_value render_match)"
  echo "  recorded $(recording_value seconds) s, rms $rms, match with openmpt123's render $match"
  awk -v r="$rms" -v m="$match" -v least="${1:-0.9}" 'BEGIN { exit !(r > 0.01 && m > least) }'
}

# How a recording of the whole tune is judged: it follows the render and has
# no dropout. The sourcing script may replace it (Wine's driver, wine_e2e.sh).
tune_plays_through() {  # tune_plays_through [WHERE]
  check "the recording follows a render of the module" recording_follows_the_render
  check "the tune has no dropout${1:+ $1}" dropouts_recorded 0
}

dropouts_recorded() {  # dropouts_recorded COUNT
  local count
  count="$(recording_value dropouts)"
  echo "  $count dropouts recorded, the longest $(recording_value longest_dropout_ms) ms"
  [ "$count" -eq "$1" ]
}

# The output's own count as the audio library reports it at the end: only
# when there were any, "audio output: N underruns" on standard error; and as
# play-module prints it, always, "underruns: N" on standard output.
library_count() { sed -n 's/^audio output: \([0-9]*\) underruns$/\1/p' "$work/stderr.log" | tail -n 1; }
play_module_count() { sed -n 's/^underruns: \([0-9]*\)$/\1/p' "$work/stdout.log"; }

underruns_reported() {  # underruns_reported COUNT
  local count
  count="$(library_count)"
  echo "  the output counted ${count:-0} underruns"
  [ "${count:-0}" -eq "$1" ]
}

# The control: openmpt123's render played with paplay's default buffer while
# the same load runs. Where even that drops out, the machine is too busy for
# the case to say anything about the player, and the case is skipped.
skip_unless_the_control_plays_through() {
  start_recording
  paplay "$(render_of_the_module)" &
  local player=$!
  sleep 10
  kill "$player" 2>/dev/null
  wait "$player" 2>/dev/null
  stop_recording
  local count
  count="$(recording_value dropouts)"
  echo "  control (paplay, default buffer): $count dropouts"
  if [ "$count" -ne 0 ]; then
    stop_load
    echo "SKIP: the machine is too busy: even paplay's default buffer dropped out $count times"
    exit 77
  fi
}

# The presentation plays from its first frame to its end by itself.
presentation_plays_through() {
  start_recording
  start_pomrel
  find_window 'pomrel!' >/dev/null || { fail "the window appears"; return 1; }
  wait_for_end 40
  stop_recording
  check "it ends by itself with status 0" [ "$exit_status" -eq 0 ]
}

# runs on: pulseaudio wine_pulseaudio
case_sound_server() {
  use_sound_server
  presentation_plays_through || return
  tune_plays_through
  check "the output counted no underrun" underruns_reported 0
}

# runs on: pulseaudio_alone
case_sound_server_loaded() {
  use_sound_server
  start_load
  skip_unless_the_control_plays_through
  presentation_plays_through || return
  stop_load
  tune_plays_through "on the busy machine"
  check "the output counted no underrun" underruns_reported 0
}

# F1 twice while the tune plays: each rebuild keeps the sound going.
# runs on: pulseaudio wine_pulseaudio
case_sound_server_toggle() {
  use_sound_server
  start_recording
  start_pomrel
  local first second third
  first="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  sleep 2
  second="$(toggle_from "$first")" || { fail "F1 makes a new window"; return; }
  sleep 1
  third="$(toggle_from "$second")" || { fail "F1 again makes another window"; return; }
  check "the picture is shown after both rebuilds" eventually 8 shows_picture "$third"
  wait_for_end 30
  stop_recording
  check "it ends by itself with status 0" [ "$exit_status" -eq 0 ]
  tune_plays_through "at the rebuilds"
}

# Three stalls of the whole program that no buffer covers: the sink runs dry
# at each, and the output's own count, which nothing else can see, agrees
# with the recording.
# runs on: pulseaudio wine_pulseaudio
case_sound_server_stalled() {
  use_sound_server
  start_recording
  start_pomrel
  find_window 'pomrel!' >/dev/null || { fail "the window appears"; return; }
  stall_three_times
  wait_for_end 40
  stop_recording
  check "it ends by itself with status 0" [ "$exit_status" -eq 0 ]
  stalls_counted "$(library_count)"
}

# How the output's count is held against the recording's dropouts; the
# sourcing script may replace it where the count cannot see the stalls.
stalls_counted() { counted_as_recorded "$1"; }

stall_three_times() {
  local stall
  for stall in 1 2 3; do
    sleep 2
    kill -STOP "$pid"
    sleep 0.4
    kill -CONT "$pid"
  done
}

counted_as_recorded() {  # counted_as_recorded COUNTED
  local recorded
  recorded="$(recording_value dropouts)"
  echo "  $recorded dropouts recorded, ${1:-no} underruns counted"
  check "the recording has a dropout at each stall" [ "$recorded" -ge 3 ]
  check "the output counted as many underruns as the recording has dropouts" [ "${1:-x}" = "$recorded" ]
}

# The server ends three seconds into the tune: the presentation goes on in
# silence to its end by itself.
# runs on: pulseaudio wine_pulseaudio
case_sound_server_killed() {
  use_sound_server
  start_pomrel
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return; }
  sleep 3
  kill -KILL "$POMREL_PULSE_PID"
  check "the picture is still shown without the server" eventually 8 shows_picture "$window"
  wait_for_end 30
  check "it still ends by itself with status 0" [ "$exit_status" -eq 0 ]
  local seconds=$(((ended_ms - started_ms) / 1000))
  echo "  ran $seconds s"
  check "it ends in about the time it runs with the server" [ "$seconds" -le 25 ]
}

# No server to reach: the device fails, as the presentation's boxes say, and
# it goes on in silence.
# runs on: pulseaudio wine_pulseaudio
case_no_sound_server() {
  use_sound_server
  export PULSE_SERVER="unix:$work/no-server-here"
  start_pomrel
  goes_on_in_silence_after_the_device_boxes
}

# The device's box and the load's, each dismissed, then the picture and the
# end by itself.
goes_on_in_silence_after_the_device_boxes() {
  dismiss_box "Bass error!" || fail "the box 'Can't init bass :/' appears"
  dismiss_box "Bass error" || fail "the load's box follows"
  local window
  window="$(find_window 'pomrel!')" || { fail "the window appears"; return 1; }
  check "the picture is shown" eventually 8 shows_picture "$window"
  wait_for_end 30
  check "it still ends by itself with status 0" [ "$exit_status" -eq 0 ]
}

# play-module for ten seconds, its sound recorded; its own count is the last
# line it prints, "underruns: N".
play_module_runs() {  # play_module_runs [stalled]
  start_recording
  "$tools/play-module" --seconds 10 "$work/VELKO.IT" >"$work/stdout.log" 2>"$work/stderr.log" &
  pid=$!
  [ "${1:-}" = stalled ] && stall_three_times
  wait "$pid"
  exit_status=$?
  pid=""
  stop_recording
  check "play-module ends with status 0" [ "$exit_status" -eq 0 ]
  # Each stall shifts the rest of the tune against the render.
  [ "${1:-}" = stalled ] && return 0
  check "the recording follows a render of the module" recording_follows_the_render
}

play_module_counted() {  # play_module_counted COUNT
  local count
  count="$(play_module_count)"
  echo "  play-module counted ${count:-nothing} underruns"
  [ "${count:-x}" = "$1" ]
}

# runs on: pulseaudio
case_play_module_sound_server() {
  play_module_runs
  check "the tune has no dropout" dropouts_recorded 0
  check "play-module counted no underrun" play_module_counted 0
}

# runs on: pulseaudio_alone
case_play_module_sound_server_loaded() {
  start_load
  skip_unless_the_control_plays_through
  play_module_runs
  stop_load
  check "the tune has no dropout on the busy machine" dropouts_recorded 0
  check "play-module counted no underrun" play_module_counted 0
}

# runs on: pulseaudio
case_play_module_stalled() {
  play_module_runs stalled
  counted_as_recorded "$(play_module_count)"
}
