# The surroundings in which the tests run the Windows program under Wine:
# Debian's 64-bit Wine, a Wine prefix of the test run's own, Wine's debug
# output off, no Mono or Gecko installers and no menu entries, and sound
# through ALSA (never PulseAudio, which would reach a real speaker).
# Usage: . tests/windows/wine_env.sh PREFIX

wine="/usr/lib/wine/wine64"
wineserver="/usr/lib/wine/wineserver"

export WINEPREFIX="$1"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Points ALSA's default device at a file for this run alone: $1 is a folder
# that becomes HOME, so that ALSA reads the .asoundrc written there and a
# user's own ALSA configuration is never touched. With "none" the default
# device cannot be opened, as on a machine without a sound card.
use_alsa_capture() {  # use_alsa_capture HOME_FOLDER WAV_FILE|none
  mkdir -p "$1"
  if [ "$2" = none ]; then
    printf 'pcm.!default {\n  type hw\n  card 99\n}\n' >"$1/.asoundrc"
  else
    printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "wav"\n}\n' "$2" \
      >"$1/.asoundrc"
  fi
  export HOME="$1"
}
