#!/usr/bin/env bash
# Replays one scripted run headless and compares its state log line by line with the expected log beside
# the script (NAME.script -> NAME.log). The script's header names the device and the run length:
#   # device: smartphone
#   # run-ms: 12000
# A line "# restart" ends one run of the game and starts the next with the same save directory, so a
# script can check what a saved game brings back; run-ms then gives one length per run, and each run's
# times count from its own start. A NAME.record beside the script is copied into the save directory as
# the saved game before the first run. The state logs of the runs follow each other, with a line
# "restart" between them.
# With --update the expected log is rewritten instead (commit it with the change that explains it).
set -uo pipefail
korvane=$1
script=$2
update=${3:-}
expected="${script%.script}.log"
record="${script%.script}.record"
device=$(sed -n 's/^# device: *//p' "$script" | head -n 1)
read -r -a runs <<< "$(sed -n 's/^# run-ms: *//p' "$script" | head -n 1)"
[ -n "$device" ] && [ "${#runs[@]}" -gt 0 ] || { echo "FAIL: $script lacks its device or run-ms line"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -f "$record" ] && cp "$record" "$work/korvane"
# One script file per run.
awk -v dir="$work" 'BEGIN { part = 0 } /^# restart/ { part++; next } { print > (dir "/part" part ".script") }' "$script"
parts=$(ls "$work"/part*.script | wc -l)
[ "$parts" -eq "${#runs[@]}" ] || { echo "FAIL: $script has $parts runs but ${#runs[@]} run-ms values"; exit 1; }
: > "$work/state.txt"
for ((i = 0; i < parts; i++)); do
    [ "$i" -gt 0 ] && echo "restart" >> "$work/state.txt"
    "$korvane" --headless --device "$device" --script "$work/part$i.script" --run-ms "${runs[$i]}" \
        --state-log "$work/run.txt" --save-dir "$work" > "$work/out.txt" 2>&1
    status=$?
    [ $status -eq 0 ] || { cat "$work/out.txt"; echo "FAIL: run $((i + 1)) exited $status"; exit 1; }
    cat "$work/run.txt" >> "$work/state.txt"
done
if [ "$update" = "--update" ]; then
    cp "$work/state.txt" "$expected"
    echo "updated $expected ($(wc -l < "$expected") lines)"
    exit 0
fi
[ -s "$work/state.txt" ] || { echo "FAIL: no frames were logged"; exit 1; }
if ! diff -u "$expected" "$work/state.txt" > "$work/diff.txt"; then
    head -n 40 "$work/diff.txt"
    echo "FAIL: the state log of $(basename "$script") differs from $(basename "$expected")"
    exit 1
fi
echo "replay $(basename "$script"): $(wc -l < "$expected") frames as expected"
