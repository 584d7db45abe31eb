#!/usr/bin/env bash
# The state log does not follow the pictures: with the picture library gone from the data directory, a
# one-run replay driven by keys gives its expected log (no explosion shows, so no crater is made: the
# replay's shells must not land in an earlier one).
set -uo pipefail
korvane=$1
data=$2
script=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data" "$work/save"
find "$data" -maxdepth 1 -type f ! -name 'app*.bin' -exec cp {} "$work/data/" \;
device=$(sed -n 's/^# device: *//p' "$script" | head -n 1)
runms=$(sed -n 's/^# run-ms: *//p' "$script" | head -n 1)
"$korvane" --headless --device "$device" --script "$script" --run-ms "$runms" --data-dir "$work/data" \
    --state-log "$work/state.txt" --save-dir "$work/save" > "$work/out.txt" 2>&1 ||
    { cat "$work/out.txt"; echo "FAIL: the run without pictures exited $?"; exit 1; }
grep -q "app0.bin" "$work/out.txt" || { echo "FAIL: the picture library was still found"; exit 1; }
if ! diff -u "${script%.script}.log" "$work/state.txt" | head -n 20; then :; fi
cmp -s "${script%.script}.log" "$work/state.txt" || { echo "FAIL: the state log changed without pictures"; exit 1; }
echo "replay $(basename "$script") without pictures: the same state log"
