# Cases on a real sound server: a PulseAudio server of the test's own
# (scripts/with-pulseaudio), or PipeWire with its PulseAudio service
# (scripts/with-pipewire), with a null sink, "recorded", whose monitor parec
# records while the player plays; the server's log says what it saw of the
# player's stream. A dropout is a run of exact digital silence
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
# has. parec leaves out about as much of the sink's first sound as its
# latency, which is 2 s unless it is asked for another: 100 ms keeps the
# recording's time within that of the sink's.
recorder_pid=""
start_recording() {
  sound_file="$work/recording.raw"
  : >"$sound_file"
  parec -d recorded.monitor --latency-msec=100 --raw --format=s16le --rate=44100 --channels=2 \
    >"$sound_file" 2>/dev/null &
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
  no_break_of_the_player "$@"
}

dropouts_recorded() {  # dropouts_recorded COUNT
  local count
  count="$(recording_value dropouts)"
  echo "  $count dropouts recorded, the longest $(recording_value longest_dropout_ms) ms"
  [ "$count" -eq "$1" ]
}

# What the server saw of the player's stream since the recorder's stream
# began, from its log: each time the stream ran dry and then played on, how
# long after the stream first played that break began and ended, in
# milliseconds, one break per line. A stream that runs dry as it ends is no
# break. PulseAudio logs "Requesting rewind due to end of underrun." when a
# stream plays, first or again, and "Implicit underrun of 'NAME'" when it
# runs dry; PipeWire's PulseAudio service "STARTED", and "underrun" at each
# turn of its graph while the stream is dry (its "UNDERFLOW" message it
# sends for some breaks only). Each line begins with its time in seconds,
# "(  12.345|" or "[D][01234.567890]".
stream_breaks_ms() {
  local recording playing dry
  case "${POMREL_SOUND_SERVER:-pulseaudio}" in
    pulseaudio)
      recording='source-output\.c: Created output .*"parec"'
      playing='end of underrun'
      dry='Implicit underrun of' ;;
    pipewire)
      recording='\[parec\] CREATE_RECORD_STREAM'
      playing='stream_send_started\(\)'
      dry='stream_process\(\)\] .* underrun read:' ;;
  esac
  awk -v recording="$recording" -v playing="$playing" -v dry="$dry" '
    match($0, /^(\( *|\[.\]\[)[0-9.]+/) { t = substr($0, 1, RLENGTH); gsub(/[^0-9.]/, "", t); t += 0 }
    $0 ~ recording { start = ""; n = 0; ran_dry = "" }
    $0 ~ dry { if (ran_dry == "") ran_dry = t }
    $0 ~ playing {
      if (start == "") start = t
      else if (ran_dry != "") breaks[++n] = int((ran_dry - start) * 1000) " " int((t - start) * 1000)
      ran_dry = ""
    }
    END { for (i = 1; i <= n; ++i) print breaks[i] }
  ' "$POMREL_PULSE_LOG"
}

# The player's sound as the server and the recording have it: the stream's
# breaks (the server's record of what the player delivered too late) held
# against the recording's dropouts (what reached the sink). The recording's
# time is the sink's, shifted by what the recorder left out at its start, so
# the two are laid over each other where the most of them meet within 50 ms.
# A break that begins less than half a second after the stream played,
# first or again, belongs to that start or stall: a player that was stopped
# may stumble once more as it catches up, and the output, which sees the
# breaks only in when it is asked for its pieces, takes them as one; the
# server may also write the late sound over so short a break before its
# monitor records it. A break shorter than 20 ms is no stall either: the
# server fills so little before the monitor records it, and the output, whose
# requests vary by about as much, does not count it. Sets every_break (how
# many breaks), long_breaks (how many of 20 ms or more), stream_breaks (how
# many stalls), breaks_unrecorded (stalls that the recording does not show)
# and recorder_gaps (dropouts where the stream played on: the recorder's, not
# the player's).
judge_the_sound() {
  local breaks dropouts verdict stumbles
  breaks="$(stream_breaks_ms | tr '\n' ',')"
  dropouts="$(recording_value dropout_starts_ms | tr ',' ' ')"
  verdict="$(awk -v b="$breaks" -v d="$dropouts" 'BEGIN {
    nb = split(b, pair, ","); n = 0
    for (i = 1; i <= nb; ++i) if (split(pair[i], p, " ") == 2) { ++n; B[n] = p[1]; E[n] = p[2] }
    nd = split(d, D, " "); best = -1; shift = 0
    for (i = 1; i <= n; ++i) for (j = 1; j <= nd; ++j) {
      s = D[j] - B[i]; met = 0
      for (k = 1; k <= n; ++k) for (l = 1; l <= nd; ++l) if (D[l] - B[k] - s <= 50 && B[k] + s - D[l] <= 50) ++met
      if (met > best) { best = met; shift = s }
    }
    unrecorded = ""; gaps = ""; stalls = 0; stumbles = ""; short = ""; long = 0
    E[0] = 0
    for (k = 1; k <= n; ++k) {
      if (E[k] - B[k] >= 20) ++long
      if (B[k] - E[k - 1] < 500) { stumbles = stumbles " " B[k]; continue }
      if (E[k] - B[k] < 20) { short = short " " B[k]; continue }
      ++stalls
      m = 0; for (l = 1; l <= nd; ++l) if (D[l] - B[k] - shift <= 50 && B[k] + shift - D[l] <= 50) m = 1
      if (!m) unrecorded = unrecorded " " B[k]
    }
    for (l = 1; l <= nd; ++l) { m = 0; for (k = 1; k <= n; ++k) if (D[l] - B[k] - shift <= 50 && B[k] + shift - D[l] <= 50) m = 1; if (!m) gaps = gaps " " D[l] }
    printf "%d|%d|%d|%s|%s|%s|%s|%d\n", n, stalls, shift, unrecorded, gaps, stumbles, short, long }')"
  IFS='|' read -r every_break stream_breaks shift breaks_unrecorded recorder_gaps stumbles short_breaks \
    long_breaks <<<"$verdict"
  echo "  the stream broke ${breaks:+at $breaks }(ms after it first played, from and to); the recording's dropouts begin at ${dropouts:-no time} (ms, laid over the stream's at +$shift)"
  [ -z "$stumbles" ] || echo "  breaks within half a second of the stream playing, first or again:$stumbles"
  [ -z "$short_breaks" ] || echo "  breaks shorter than 20 ms, no stall:$short_breaks"
  [ -z "$breaks_unrecorded" ] || echo "  stalls of the stream the recording does not show:$breaks_unrecorded"
  [ -z "$recorder_gaps" ] || echo "  dropouts where the stream played on, the recorder's:$recorder_gaps"
}

# The tune as it reached the sink, without a break of the player's: none of
# 20 ms or more in the server's log (a shorter one the server fills before
# its monitor records it, as above), and no dropout in the recording that is
# not the recorder's.
no_break_of_the_player() {  # no_break_of_the_player [WHERE]
  judge_the_sound
  check "the stream never ran dry for 20 ms or more${1:+ $1}" [ "$long_breaks" -eq 0 ]
  check "the recording has no dropout of the player's${1:+ $1}" \
    [ "$(recording_value dropouts)" -eq "$(echo $recorder_gaps | wc -w)" ]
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

# runs on: pulseaudio pipewire wine_pulseaudio wine_pipewire
case_sound_server() {
  use_sound_server
  presentation_plays_through || return
  tune_plays_through
  check "the output counted no underrun" underruns_reported 0
}

# runs on: pulseaudio_alone pipewire_alone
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
# runs on: pulseaudio pipewire wine_pulseaudio wine_pipewire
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
# runs on: pulseaudio pipewire wine_pulseaudio wine_pipewire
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
stalls_counted() { breaks_counted_as_they_happened "$1"; }

stall_three_times() {
  local stall
  for stall in 1 2 3; do
    sleep 2
    kill -STOP "$pid"
    sleep 0.4
    kill -CONT "$pid"
  done
}

# The stalls as they happened: the stream broke at each, the recording shows
# each of its breaks, and the output's own count is the stream's. Where the
# recording has a dropout the stream did not, the recorder was late, not the
# player; where the count misses a break of the stream, the output missed it.
breaks_counted_as_they_happened() {  # breaks_counted_as_they_happened COUNTED
  judge_the_sound
  echo "  the output counted ${1:-no} underruns"
  check "the stream broke at each stall" [ "$stream_breaks" -ge 3 ]
  check "the recording has each of the stream's stalls" [ -z "$breaks_unrecorded" ]
  check "the output counted each stall of the stream and nothing else" [ "${1:-x}" = "$stream_breaks" ]
}

# The server ends three seconds into the tune: the presentation goes on in
# silence to its end by itself.
# runs on: pulseaudio pipewire wine_pulseaudio wine_pipewire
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
# runs on: pulseaudio pipewire wine_pulseaudio wine_pipewire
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

# runs on: pulseaudio pipewire
case_play_module_sound_server() {
  play_module_runs
  no_break_of_the_player
  check "play-module counted no underrun" play_module_counted 0
}

# runs on: pulseaudio_alone pipewire_alone
case_play_module_sound_server_loaded() {
  start_load
  skip_unless_the_control_plays_through
  play_module_runs
  stop_load
  no_break_of_the_player "on the busy machine"
  check "play-module counted no underrun" play_module_counted 0
}

# runs on: pulseaudio pipewire
case_play_module_stalled() {
  play_module_runs stalled
  breaks_counted_as_they_happened "$(play_module_count)"
}
