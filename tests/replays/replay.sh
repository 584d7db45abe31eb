#!/usr/bin/env bash
# Replays one scripted run headless and compares what it left with the expected files beside the script:
# the state log line by line (NAME.script -> NAME.log), the per-frame screen hashes (NAME.frames), so a
# change of any pixel shows, and the hash of the sound output (NAME.audio), which must never reach full scale. The script's header names the
# device and the run length, and may add options:
#   # device: smartphone
#   # run-ms: 12000
#   # options: --size 480x640 --rotate 90
# A line "# restart" ends one run of the game and starts the next with the same save directory, so a
# script can check what a saved game brings back; run-ms then gives one length per run, and each run's
# times count from its own start. A NAME.record beside the script is copied into the save directory as
# the saved game before the first run. The logs of the runs follow each other, with a line "restart"
# between them; NAME.audio holds one hash a run.
# With --update the expected files are rewritten instead (commit them with the change that explains it).
set -uo pipefail
korvane=$1
script=$2
update=${3:-}
expected="${script%.script}.log"
expectedFrames="${script%.script}.frames"
expectedAudio="${script%.script}.audio"
record="${script%.script}.record"
device=$(sed -n 's/^# device: *//p' "$script" | head -n 1)
read -r -a runs <<< "$(sed -n 's/^# run-ms: *//p' "$script" | head -n 1)"
read -r -a options <<< "$(sed -n 's/^# options: *//p' "$script" | head -n 1)"
[ -n "$device" ] && [ "${#runs[@]}" -gt 0 ] || { echo "FAIL: $script lacks its device or run-ms line"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -f "$record" ] && cp "$record" "$work/korvane"
# One script file per run.
awk -v dir="$work" 'BEGIN { part = 0 } /^# restart/ { part++; next } { print > (dir "/part" part ".script") }' "$script"
parts=$(ls "$work"/part*.script | wc -l)
[ "$parts" -eq "${#runs[@]}" ] || { echo "FAIL: $script has $parts runs but ${#runs[@]} run-ms values"; exit 1; }
: > "$work/state.txt"
: > "$work/frames.txt"
: > "$work/audio.txt"
for ((i = 0; i < parts; i++)); do
    if [ "$i" -gt 0 ]; then
        echo "restart" >> "$work/state.txt"
        echo "restart" >> "$work/frames.txt"
    fi
    "$korvane" --headless --device "$device" "${options[@]}" --script "$work/part$i.script" --run-ms "${runs[$i]}" \
        --state-log "$work/run.txt" --frame-log "$work/runframes.txt" --audio-out "$work/audio.wav" \
        --save-dir "$work" > "$work/out.txt" 2>&1
    status=$?
    [ $status -eq 0 ] || { cat "$work/out.txt"; echo "FAIL: run $((i + 1)) exited $status"; exit 1; }
    cat "$work/run.txt" >> "$work/state.txt"
    cat "$work/runframes.txt" >> "$work/frames.txt"
    sha256sum "$work/audio.wav" | cut -d ' ' -f 1 >> "$work/audio.txt"
    # Nothing the game plays reaches full scale: the mix leaves headroom over every replay.
    clipped=$(od -An -v -t d2 -j 44 "$work/audio.wav" | awk '{ for (i = 1; i <= NF; i++) if ($i >= 32767 || $i <= -32767) n++ } END { print n + 0 }')
    [ "$clipped" -eq 0 ] || { echo "FAIL: run $((i + 1)) of $(basename "$script") clips at $clipped samples"; exit 1; }
done
if [ "$update" = "--update" ]; then
    cp "$work/state.txt" "$expected"
    cp "$work/frames.txt" "$expectedFrames"
    cp "$work/audio.txt" "$expectedAudio"
    echo "updated $expected ($(wc -l < "$expected") lines), $expectedFrames ($(wc -l < "$expectedFrames") frames)" \
        "and $expectedAudio"
    exit 0
fi
[ -s "$work/state.txt" ] || { echo "FAIL: no frames were logged"; exit 1; }
# Compares one log with its expected copy; prints the first differences and fails on any.
same() {
    if ! diff -u "$1" "$2" > "$work/diff.txt"; then
        head -n 40 "$work/diff.txt"
        echo "FAIL: the $3 of $(basename "$script") differs from $(basename "$1")"
        exit 1
    fi
}
same "$expected" "$work/state.txt" "state log"
same "$expectedFrames" "$work/frames.txt" "frame log"
same "$expectedAudio" "$work/audio.txt" "sound"
echo "replay $(basename "$script"): $(wc -l < "$expected") state lines, $(wc -l < "$expectedFrames") screens and the sound as expected"
