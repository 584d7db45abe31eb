#!/usr/bin/env bash
# The game is killed (SIGKILL) at random moments while it saves, many times over: it toggles the sound in
# the menu every frame, and each toggle saves the game. Every time the saved game is the complete old or
# the complete new record, never a torn or empty one.
set -uo pipefail
korvane=$1
kills=${2:-25}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A first start's record, with the sound on (sound) and off (silent): fields of 16 bits, low byte first.
record() { printf "\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x0$1\\x00\\x00\\x00\\x28\\x00\\x14\\x00\\x14\\x00\\x00\\x00\\x00\\x00"; }
sound=$(record 0 | od -An -tx1 | tr -d ' \n')
silent=$(record 1 | od -An -tx1 | tr -d ' \n')
# Right on "Sound: On" toggles it: one toggle (and one save) every frame after the title.
{
    echo "3100 press down"
    for ((t = 3200; t < 200000; t += 64)); do echo "$t press right 10"; done
} > "$work/script.txt"

for ((i = 1; i <= kills; i++)); do
    record 0 > "$work/korvane"
    "$korvane" --headless --script "$work/script.txt" --run-ms 200000 --save-dir "$work" > "$work/out.txt" 2>&1 &
    game=$!
    sleep "0.$((RANDOM % 6 + 3))$((RANDOM % 10))"
    kill -KILL "$game" 2> /dev/null
    wait "$game" 2> /dev/null
    saved=$(od -An -tx1 "$work/korvane" | tr -d ' \n')
    [ "$saved" = "$sound" ] || [ "$saved" = "$silent" ] || fail "kill $i left the record '$saved'"
    [ "$saved" = "$silent" ] && toggled=1
done
[ -n "${toggled:-}" ] || fail "no save had happened before any of the kills"
echo "save kill: ok ($kills kills)"
