#!/usr/bin/env bash
# End-to-end cases for the real pomrel on an X display (run under scripts/with-xvfb,
# and the sound server's under scripts/with-pulseaudio too):
#   pomrel_e2e.sh CASE POMREL PRESENTATION_DIR TOOLS_DIR
# CASE is one of the functions named case_* in presentation_cases.sh and
# sound_server_cases.sh.
set -u
case_name="$1"
pomrel="$2"
presentation="$3"
tools="$4"
box_recorder="$tools/box-recorder.so"

. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/presentation_cases.sh"
. "$(dirname "$0")/sound_server_cases.sh"
trap 'stop_sound_helpers; cleanup' EXIT
run_case "$case_name"
