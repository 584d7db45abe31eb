#!/usr/bin/env bash
# Each shot of a scripted battle is heard: the run's --audio-out WAV is silent for the 200 ms before the
# frame in which the round is fired and loud within 190 ms of it. The shots are read from the state log
# (the rounds count dropping).
set -uo pipefail
korvane=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
device=$(sed -n 's/^# device: *//p' "$script" | head -n 1)
runms=$(sed -n 's/^# run-ms: *//p' "$script" | head -n 1)
"$korvane" --headless --device "$device" --script "$script" --run-ms "$runms" --state-log "$work/state.txt" \
    --audio-out "$work/audio.wav" --save-dir "$work" > "$work/out.txt" 2>&1 || fail "the run: $(cat "$work/out.txt")"

# The loudest sample magnitude from `from` ms for `ms` milliseconds (8 samples a millisecond).
loudest() {
    od -An -v -t d2 -j $((44 + $1 * 16)) -N $(($2 * 16)) "$work/audio.wav" |
        awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } } END { print m + 0 }'
}

shots=$(awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
               if (seen && f["rounds"] < rounds) print frame
               seen = 1; rounds = f["rounds"]; frame = f["ms"] }' "$work/state.txt")
[ "$(echo "$shots" | wc -w)" -ge 3 ] || fail "expected three shots, the state log shows: $shots"
for ms in $shots; do
    before=$(loudest $((ms - 200)) 200)
    after=$(loudest "$ms" 190)
    [ "$before" -le 100 ] || fail "not silent before the shot at $ms ms (peak $before)"
    [ "$after" -ge 8000 ] || fail "the shot at $ms ms is not heard within 190 ms (peak $after)"
    echo "shot at $ms ms: silent before, peak $after within 190 ms"
done
