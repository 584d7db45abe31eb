#!/usr/bin/env bash
# Replays one scripted battle headless and compares its logs line by line with the expected logs beside
# the script: the state log (NAME.script -> NAME.log) and the per-frame screen hashes (NAME.frames), so a
# change of any pixel shows. The script's header names the device and the run length, and may add options:
#   # device: smartphone
#   # run-ms: 12000
#   # options: --size 480x640 --rotate 90
# With --update the expected logs are rewritten instead (commit them with the change that explains it).
set -uo pipefail
korvane=$1
script=$2
update=${3:-}
expected="${script%.script}.log"
expectedFrames="${script%.script}.frames"
device=$(sed -n 's/^# device: *//p' "$script" | head -n 1)
runms=$(sed -n 's/^# run-ms: *//p' "$script" | head -n 1)
read -r -a options <<< "$(sed -n 's/^# options: *//p' "$script" | head -n 1)"
[ -n "$device" ] && [ -n "$runms" ] || { echo "FAIL: $script lacks its device or run-ms line"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$korvane" --headless --device "$device" "${options[@]}" --script "$script" --run-ms "$runms" \
    --state-log "$work/state.txt" --frame-log "$work/frames.txt" --save-dir "$work" > "$work/out.txt" 2>&1 ||
    { cat "$work/out.txt"; echo "FAIL: the run exited $?"; exit 1; }
if [ "$update" = "--update" ]; then
    cp "$work/state.txt" "$expected"
    cp "$work/frames.txt" "$expectedFrames"
    echo "updated $expected ($(wc -l < "$expected") lines) and $expectedFrames ($(wc -l < "$expectedFrames") frames)"
    exit 0
fi
[ -s "$work/state.txt" ] || { echo "FAIL: no battle frames were logged"; exit 1; }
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
echo "replay $(basename "$script"): $(wc -l < "$expected") battle frames and $(wc -l < "$expectedFrames") screens as expected"
