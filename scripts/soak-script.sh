#!/usr/bin/env bash
# Writes a seeded random input script for a long headless run: driving, firing, the map view, key labels,
# digits and letters, taps and drags, resizes and focus changes, about six events a second, whatever
# screen is shown. The same seed gives the same script on every machine (a generator of our own, not
# awk's rand). Usage: soak-script.sh SEED RUN_MS WIDTH HEIGHT > FILE.script
set -euo pipefail
seed=$1
runms=$2
width=$3
height=$4
awk -v seed="$seed" -v runms="$runms" -v width="$width" -v height="$height" '
# Park-Miller: every product stays below 2^53, so awk doubles keep it exact.
function next_random() { state = (state * 48271) % 2147483647; return state }
function below(n) { return next_random() % n }
function pick(list,    items, n) { n = split(list, items, " "); return items[below(n) + 1] }
function press(key, hold) { printf "%d press %s %d\n", t, key, hold }
BEGIN {
    state = (seed % 2147483646 + 2147483646) % 2147483646 + 1
    for (i = 0; i < 8; ++i) next_random()
    w = width; h = height
    printf "# soak script: seed %d, %d ms, %dx%d at the start\n", seed, runms, width, height
    for (t = 200; t < runms; t += 40 + below(300)) {
        r = below(100)
        if (r < 28) press(pick("up up up down left right 2 4 6 8 e s f x"), 40 + below(1500))
        else if (r < 42) press(pick("5 5 enter 9 d c space"), 40 + below(400))
        else if (r < 47) press(pick("3 r"), 60)
        else if (r < 55) press(pick("0 f2 f8 f9 a g slash"), 60)
        else if (r < 63) press(pick("1 2 3 4 5 6 7 8 9 0"), 40 + below(200))
        else if (r < 67) press(pick("w q t y u i o p h j k l z v b n m"), 60)
        else if (r < 80) printf "%d tap %d %d\n", t, below(w), below(h)
        else if (r < 85) {
            x = below(w); y = below(h)
            printf "%d stylus-down %d %d\n", t, x, y
            for (k = 1; k <= 4; ++k) printf "%d stylus-move %d %d\n", t + 30 * k, below(w), below(h)
            printf "%d stylus-up %d %d\n", t + 150, below(w), below(h)
        }
        else if (r < 88) {
            # Mostly device-like sizes, now and then a small, a large or a very wide and short one.
            k = below(10)
            if (k < 6) { w = pick("176 240 320 480 640"); h = pick("220 240 320 480 640") }
            else if (k < 8) { w = 16 + below(200); h = 16 + below(200) }
            else if (k < 9) { w = 16 + below(1009); h = 16 + below(753) }
            else { w = 1024 + below(3073); h = 16 + below(49) }
            printf "%d resize %d %d\n", t, w, h
        }
        else if (r < 91) { printf "%d focus-out\n%d focus-in\n", t, t + 50 + below(3000) }
        else if (r < 92) press(pick("escape backspace"), 60)
        else press(pick("left right up down enter"), 40 + below(200))
    }
}'
