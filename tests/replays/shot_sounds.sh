#!/usr/bin/env bash
# Each shot of a scripted battle is heard: the run's --audio-out WAV is silent for the 200 ms before the
# frame in which the round is fired and loud within 70 ms of it. The shots are read from the state log
# (the rounds count dropping). Played again from a saved game that has the sound switched off (and is
# otherwise new), the same battle runs and the WAV is silent from start to end. Then a battle that fires
# while other sounds play (busy_shots.script beside the script): every shot, hit and landing is found in
# the output within 70 ms of the game's request (korvane_sound_latency matches each to the output).
# Usage: shot_sounds.sh KORVANE SOUND_LATENCY DATA_DIR SCRIPT
set -uo pipefail
korvane=$1
latency=$2
data=$3
script=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
device=$(sed -n 's/^# device: *//p' "$script" | head -n 1)
runms=$(sed -n 's/^# run-ms: *//p' "$script" | head -n 1)
# Plays the script with the save directory $work/$1; its state log and WAV are left there.
play() {
    "$korvane" --headless --device "$device" --script "$script" --run-ms "$runms" --state-log "$work/$1/state.txt" \
        --audio-out "$work/$1/audio.wav" --save-dir "$work/$1" > "$work/$1/out.txt" 2>&1 ||
        fail "the run: $(cat "$work/$1/out.txt")"
}

# The loudest sample magnitude of a run's WAV from `from` ms for `ms` milliseconds (8 samples a ms).
loudest() {
    od -An -v -t d2 -j $((44 + $2 * 16)) -N $(($3 * 16)) "$work/$1/audio.wav" |
        awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } } END { print m + 0 }'
}

mkdir -p "$work/on" "$work/off"
play on

shots=$(awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
               if (seen && f["rounds"] < rounds) print frame
               seen = 1; rounds = f["rounds"]; frame = f["ms"] }' "$work/on/state.txt")
[ "$(echo "$shots" | wc -w)" -ge 3 ] || fail "expected three shots, the state log shows: $shots"
for ms in $shots; do
    before=$(loudest on $((ms - 200)) 200)
    after=$(loudest on "$ms" 70)
    [ "$before" -le 100 ] || fail "not silent before the shot at $ms ms (peak $before)"
    [ "$after" -ge 8000 ] || fail "the shot at $ms ms is not heard within 70 ms (peak $after)"
    echo "shot at $ms ms: silent before, peak $after within 70 ms"
done

# The saved game a first start leaves (side 1, front 0, damage 40, fuel 20, rounds 20) with field 5, sound
# off, set to 1.
printf '\1\0\0\0\0\0\0\0\0\0\1\0\0\0\50\0\24\0\24\0\0\0\0\0' > "$work/off/korvane"
play off
grep -v "sound=" "$work/on/state.txt" > "$work/on/battle.txt"
grep -v "sound=" "$work/off/state.txt" > "$work/off/battle.txt"
cmp -s "$work/on/battle.txt" "$work/off/battle.txt" || fail "the battle went differently with the sound off"
[ "$(loudest off 0 "$runms")" -eq 0 ] || fail "sound was heard with the sound switched off"
echo "with the sound off: the same battle, silent"

busy=$(dirname "$script")/busy_shots.script
mkdir -p "$work/busy"
"$korvane" --headless --device pocketpc --script "$busy" --run-ms 12000 --audio-out "$work/busy/audio.wav" \
    --sound-log "$work/busy/sounds.txt" --save-dir "$work/busy" > "$work/busy/out.txt" 2>&1 || fail "the busy run"
[ "$(grep -c 'sound=shoot' "$work/busy/sounds.txt")" -ge 6 ] || fail "the busy battle fired fewer than six shots"
"$latency" "$work/busy/audio.wav" "$work/busy/sounds.txt" "$data" 70 shoot hit miss || fail "a sound was heard late"
