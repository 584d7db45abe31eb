#!/usr/bin/env bash
# The game in a window under a virtual X server: it runs about five seconds until the script closes the
# window and exits 0; a second copy with the same save directory exits at once.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/../support/windowed.sh"

printf '1000 press left\n2000 tap 120 160\n2500 focus-out\n2600 focus-in\n5000 quit\n' > "$work/script.txt"
cat > "$work/both.sh" <<INNER
"$korvane" --script "$work/script.txt" --save-dir "$work" --frame-log "$work/log.txt" --scale 2 &
first=\$!
sleep 2
"$korvane" --save-dir "$work" > "$work/second.txt" 2>&1
echo "second \$?" >> "$work/second.txt"
wait \$first
echo "first \$?" > "$work/first.txt"
INNER
start=$(date +%s)
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/both.sh" || fail "xvfb-run failed"
elapsed=$(( $(date +%s) - start ))
grep -q "first 0" "$work/first.txt" || fail "the windowed game: $(cat "$work/first.txt")"
grep -q "already running" "$work/second.txt" || fail "the second copy: $(cat "$work/second.txt")"
grep -q "second 0" "$work/second.txt" || fail "the second copy's status: $(cat "$work/second.txt")"
[ -s "$work/log.txt" ] || fail "no frame reached the window"
[ "$elapsed" -ge 4 ] && [ "$elapsed" -le 60 ] || fail "ran $elapsed s"
echo "windowed run: ok (${elapsed} s)"
