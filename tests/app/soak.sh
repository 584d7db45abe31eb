#!/usr/bin/env bash
# The soak's parts: the generator gives the same script for the same seed and the game accepts it; the
# stall measure sees a silent stretch and lets screen lines bridge one; the memory measure sees growth,
# reads what /proc holds and fails on a process that leaks; a one-minute soak of this build on every
# device runs clean, with memory sampled, two devices at a time.
set -uo pipefail
korvane=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

bash "$root/scripts/soak-script.sh" 7 60000 240 320 > "$work/a.script"
bash "$root/scripts/soak-script.sh" 7 60000 240 320 > "$work/b.script"
bash "$root/scripts/soak-script.sh" 8 60000 240 320 > "$work/c.script"
cmp -s "$work/a.script" "$work/b.script" || fail "one seed gave two scripts"
cmp -s "$work/a.script" "$work/c.script" && fail "two seeds gave one script"
for kind in press tap stylus-move resize focus-out; do
    grep -q " $kind " "$work/a.script" || grep -q " $kind\$" "$work/a.script" || fail "no $kind in a minute of soak"
done
"$korvane" --headless --script "$work/a.script" --run-ms 1 --save-dir "$work" > "$work/out.txt" 2>&1 ||
    fail "the game refused the soak script: $(cat "$work/out.txt")"

stall() { bash "$root/scripts/soak.sh" --longest-stall "$1" "$2"; }
printf 'ms=1000 front=1\nms=1064 front=1\nms=200000 front=1\n' > "$work/gap.txt"
[ "$(stall "$work/gap.txt" 200064)" = 198936 ] || fail "the silent stretch measured $(stall "$work/gap.txt" 200064)"
printf 'ms=1000 front=1\nscreen=menu side=0\nms=200000 front=1\n' > "$work/screens.txt"
[ "$(stall "$work/screens.txt" 200064)" = 1000 ] || fail "screen lines did not bridge the gap"
: > "$work/empty.txt"
[ "$(stall "$work/empty.txt" 60000)" = 60000 ] || fail "an empty log is not one long stall"

seq 40000 100 44000 > "$work/flat.txt"
seq 40000 1000 80000 > "$work/growing.txt"
[ "$(bash "$root/scripts/soak.sh" --memory-growth "$work/flat.txt")" = ok ] || fail "flat memory seen as growing"
[ "$(bash "$root/scripts/soak.sh" --memory-growth "$work/growing.txt")" = "59000 KiB -> 80000 KiB" ] ||
    fail "growing memory not seen"

# The memory as /proc writes it (a tab after the name), and the whole check over a process that leaks
# (a deliberate 2 MiB every 50 ms) and over one that does not.
printf 'Name:\tkorvane\nVmRSS:\t   51234 kB\n' > "$work/status"
[ "$(bash "$root/scripts/soak.sh" --rss-of "$work/status")" = 51234 ] || fail "VmRSS with its tab not read"
leak='import time
kept = []
for i in range(60):
    kept.append(b"x" * (2 << 20)); time.sleep(0.05)'
[ "$(bash "$root/scripts/soak.sh" --sampled-growth python3 -c "$leak")" != ok ] || fail "a leaking process passed"
[ "$(bash "$root/scripts/soak.sh" --sampled-growth sleep 3)" = ok ] || fail "a still process seen as growing"

SOAK_OUT="$work/soak" JOBS=2 bash "$root/scripts/soak.sh" "$(dirname "$korvane")" "$(dirname "$korvane")" 1 ||
    fail "the one-minute soak"
for rss in "$work"/soak/*/part-0/release-rss.txt; do
    [ -s "$rss" ] || fail "no memory sampled in $rss"
done
echo "soak: ok"
