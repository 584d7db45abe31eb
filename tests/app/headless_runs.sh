#!/usr/bin/env bash
# Two headless runs of five virtual seconds (the start-up, then the game menu of a first start): each exits
# 0 after saving the game and writes PNGs, a frame log of one line per frame, a WAV of the run's length and
# a state log of the menu's frames; the two runs' logs are identical.
set -uo pipefail
korvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for run in first second; do
    mkdir "$work/$run"
    (cd "$work/$run" && "$korvane" --headless --run-ms 5000 --shot 4000:out.png --shot 1000:title.png \
        --frame-log log.txt --audio-out out.wav --state-log state.txt --save-dir "$work/$run") ||
        fail "$run run exited $?"
    for png in out.png title.png; do
        [ "$(head -c 8 "$work/$run/$png" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "$run: $png is no PNG"
    done
    log="$work/$run/log.txt"
    [ -s "$log" ] || fail "$run: empty frame log"
    grep -vqE '^[0-9]+ [0-9a-f]{16}$' "$log" && fail "$run: malformed frame log line"
    # One line per frame: frame times strictly increase.
    awk 'NR > 1 && $1 <= last { exit 1 } { last = $1 }' "$log" || fail "$run: two lines for one frame"
    # The run ends at the first frame boundary at or after 5000 ms: at most one frame later.
    wav=$(stat -c %s "$work/$run/out.wav")
    [ "$wav" -ge $((44 + 5000 * 16)) ] && [ "$wav" -le $((44 + 5064 * 16)) ] || fail "$run: WAV of $wav bytes"
    grep -qE '^ms=[0-9]+ screen=menu side=1 difficulty=0 front=0 sound=1$' "$work/$run/state.txt" ||
        fail "$run: no menu in the state log"
    [ "$(stat -c %s "$work/$run/korvane")" -eq 24 ] || fail "$run: the saved game is not 24 bytes"
done
cmp -s "$work/first/log.txt" "$work/second/log.txt" || fail "the two runs' frame logs differ"
cmp -s "$work/first/state.txt" "$work/second/state.txt" || fail "the two runs' state logs differ"
cmp -s "$work/first/out.png" "$work/second/out.png" || fail "the two runs' screenshots differ"
cmp -s "$work/first/title.png" "$work/first/out.png" && fail "the title screen never changed"
echo "headless runs: ok ($(wc -l < "$work/first/log.txt") frames)"
