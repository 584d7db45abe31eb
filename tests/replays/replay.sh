#!/usr/bin/env bash
# Replays one scripted battle headless and compares its state log line by line with the expected log
# beside the script (NAME.script -> NAME.log). The script's header names the device and the run length:
#   # device: smartphone
#   # run-ms: 12000
# With --update the expected log is rewritten instead (commit it with the change that explains it).
set -uo pipefail
korvane=$1
script=$2
update=${3:-}
expected="${script%.script}.log"
device=$(sed -n 's/^# device: *//p' "$script" | head -n 1)
runms=$(sed -n 's/^# run-ms: *//p' "$script" | head -n 1)
[ -n "$device" ] && [ -n "$runms" ] || { echo "FAIL: $script lacks its device or run-ms line"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$korvane" --headless --device "$device" --script "$script" --run-ms "$runms" --state-log "$work/state.txt" \
    --save-dir "$work" > "$work/out.txt" 2>&1
status=$?
[ $status -eq 0 ] || { cat "$work/out.txt"; echo "FAIL: the run exited $status"; exit 1; }
if [ "$update" = "--update" ]; then
    cp "$work/state.txt" "$expected"
    echo "updated $expected ($(wc -l < "$expected") lines)"
    exit 0
fi
[ -s "$work/state.txt" ] || { echo "FAIL: no battle frames were logged"; exit 1; }
if ! diff -u "$expected" "$work/state.txt" > "$work/diff.txt"; then
    head -n 40 "$work/diff.txt"
    echo "FAIL: the state log of $(basename "$script") differs from $(basename "$expected")"
    exit 1
fi
echo "replay $(basename "$script"): $(wc -l < "$expected") frames as expected"
