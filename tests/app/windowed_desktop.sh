#!/usr/bin/env bash
# The desktop window as a player gets it, on a 1920 x 1080 virtual X screen with a window manager: the game
# started without options opens a 1280 x 720 window; F11 fills the screen and F11 again gives the window
# back; a window resized to 1000 x 700 is drawn at that size. Each time the menu stands in the middle of the
# window, and F12's screenshot of the game's own screen has the window's size. Skipped (77) where
# xvfb-run, openbox or python3 is missing.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/../support/windowed.sh"
command -v openbox > /dev/null || { echo "openbox missing: skipped"; exit 77; }
command -v python3 > /dev/null || { echo "python3 missing: skipped"; exit 77; }
xwindow="python3 $(cd "$(dirname "$0")/../support" && pwd)/xwindow.py"

cat > "$work/play.sh" <<INNER
set -u
openbox > "$work/wm.txt" 2>&1 &
sleep 1
"$korvane" --save-dir "$work" --config-dir "$work" > "$work/game.txt" 2>&1 &
game=\$!
# The game's screen as F12 writes it: the newest screenshot's width and height.
shot_size() {
    $xwindow key F12
    for _ in \$(seq 50); do
        file=\$(ls "$work"/korvane-*.png 2> /dev/null | tail -n 1)
        [ -n "\$file" ] && [ "\$file" != "\${last:-}" ] && break
        sleep 0.2
    done
    last=\$file
    echo "\$(od -An -tu1 -j16 -N8 "\$file" | awk '{ print \$3 * 256 + \$4, \$7 * 256 + \$8 }')"
}
# The window at its size with the menu in its middle (once drawn again), and F12's shot of that size.
check() {
    $xwindow settled Korvane \$1 || { echo "step \$2 failed" >> "$work/steps.txt"; return; }
    echo "\$2 \$(shot_size)" >> "$work/steps.txt"
}
: > "$work/steps.txt"
# The menu comes after the title; keys before it would be lost.
sleep 6
check "1280 720" opened
$xwindow key F11
check "1920 1080" fullscreen
$xwindow key F11
check "1280 720" windowed
$xwindow resize Korvane 1000 700
check "1000 700" resized
kill -TERM \$game
wait \$game
echo "exit \$?" >> "$work/steps.txt"
INNER
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/play.sh" > "$work/play.txt" 2>&1
expected="opened 1280 720
fullscreen 1920 1080
windowed 1280 720
resized 1000 700
exit 0"
[ "$(cat "$work/steps.txt")" = "$expected" ] ||
    fail "the desktop window: $(cat "$work/steps.txt" "$work/play.txt" "$work/game.txt")"
echo "windowed desktop: ok"
