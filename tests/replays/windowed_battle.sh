#!/usr/bin/env bash
# A short scripted battle in a real window under a virtual X server: the labels, driving, the map view,
# aiming and firing on the keyboard phone; the run exits 0 and logs battle frames that show the map view
# and aiming. Skipped (77) where xvfb-run is missing.
set -uo pipefail
korvane=$1
script=$2
source "$(dirname "$0")/../support/windowed.sh"
runms=$(sed -n 's/^# run-ms: *//p' "$script" | head -n 1)
# Real time: a slow start (a sanitizer build on a busy machine) could gather the menu's keys while the
# title is up, and the campaign map ignores a key that waits as it opens; three seconds more keep them
# apart.
slack=3000
sed '/^#/d' "$script" | awk -v slack=$slack '{ $1 += slack; print }' > "$work/script.txt"
echo "$((runms + slack)) quit" >> "$work/script.txt"
xvfb-run -a -s "-screen 0 1024x768x24" "$korvane" --device keyboard-phone --script "$work/script.txt" \
    --save-dir "$work" --state-log "$work/state.txt" --scale 2 > "$work/out.txt" 2>&1 ||
    fail "the windowed battle exited $?: $(cat "$work/out.txt")"
[ -s "$work/state.txt" ] || fail "no battle frame was logged"
grep -q "map=1" "$work/state.txt" || fail "the map view never showed"
grep -q "aiming=1" "$work/state.txt" || fail "the tank never aimed"
echo "windowed battle: ok ($(wc -l < "$work/state.txt") frames)"
