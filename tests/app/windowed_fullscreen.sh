#!/usr/bin/env bash
# The desktop window's game menu has Fullscreen: choosing it fills the X screen (the game's screen becomes
# the screen's size) and the menu stays open, laid out again.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/../support/windowed.sh"

# Late enough that a slow start cannot drop the keys as presses during the title.
printf '9000 press down\n9200 press down\n9400 press enter\n12000 quit\n' > "$work/script.txt"
xvfb-run -a -s "-screen 0 1600x900x24" "$korvane" --script "$work/script.txt" --save-dir "$work" --config-dir "$work" \
    --state-log "$work/state.txt" --shot "9300:$work/before.png" --shot "11500:$work/after.png" > "$work/out.txt" 2>&1 ||
    fail "the windowed game: $(cat "$work/out.txt")"
# A PNG's width and height, from its header.
size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
[ "$(size "$work/before.png")" = 1280x720 ] || fail "the window before: $(size "$work/before.png")"
[ "$(size "$work/after.png")" = 1600x900 ] || fail "after Fullscreen: $(size "$work/after.png"), not the screen's 1600x900"
tail -n 1 "$work/state.txt" | grep -q "screen=menu" || fail "the menu closed: $(tail -n 1 "$work/state.txt")"
echo "windowed fullscreen: ok"
