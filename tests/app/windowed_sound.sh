#!/usr/bin/env bash
# The game in a window under a virtual X server with audio: with SDL's dummy audio device it plays (the
# recorded --audio-out holds sound) and exits 0; where no device opens it runs silently, says nothing
# about it, and exits 0. Skipped (77) where xvfb-run is missing.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/../support/windowed.sh"
# New Game and Allied Ace in the menu: the campaign map plays its music.
printf '3300 press enter\n3600 press enter\n6000 quit\n' > "$work/script.txt"

# Plays once with the given audio driver; the output goes to $work/$name.txt, the sound to $work/$name.wav.
play() {
    local name=$1 driver=$2
    mkdir -p "$work/$name"
    SDL_AUDIODRIVER=$driver xvfb-run -a -s "-screen 0 1024x768x24" "$korvane" --script "$work/script.txt" \
        --save-dir "$work/$name" --audio-out "$work/$name.wav" --scale 1 > "$work/$name.txt" 2>&1 ||
        fail "$name: the game exited $?: $(cat "$work/$name.txt")"
}

# The loudest sample magnitude of a WAV's data.
loudest() {
    od -An -v -t d2 -j 44 "$1" | awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } }
                                     END { print m + 0 }'
}

play dummy dummy
[ "$(loudest "$work/dummy.wav")" -ge 1000 ] || fail "nothing was heard through the dummy device"
play nodevice no-such-driver
[ "$(loudest "$work/nodevice.wav")" -eq 0 ] || fail "sound without a device"
[ ! -s "$work/nodevice.txt" ] || fail "without a device the game said: $(cat "$work/nodevice.txt")"
echo "windowed sound: ok"
