#!/usr/bin/env bash
# Logout (SIGHUP), SIGTERM and SIGINT end a game in a window as Exit does, and so does losing the display
# (the X server going away): the battle in progress is saved to be resumed. Each in a real window under a
# virtual X server, the signal sent once the battle is on.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/../support/windowed.sh"
command -v Xvfb > /dev/null || { echo "Xvfb missing: skipped"; exit 77; }
# Background jobs keep SIGINT only with job control on.
set -m

# New Game, Allied Ace, the battle started from the campaign map, then driving ahead. The menu comes about
# 5.5 s after the start on an idle machine and took past 7 s on a busy one, where keys due before it are
# dropped as early presses: so they come at 10 s.
printf '10300 press enter\n10500 press enter\n10800 press enter\n11500 key-down up\n' > "$work/script.txt"

start_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 3> "$work/display" > /dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$work/display")"
}

# Starts the game with its own save directory and waits until its tank has moved in the battle.
start_battle() {
    local save=$1
    mkdir -p "$save"
    "$korvane" --device smartphone --script "$work/script.txt" --save-dir "$save" --state-log "$save/state.txt" \
        --scale 1 > "$save/out.txt" 2>&1 &
    game=$!
    for _ in $(seq 600); do
        grep -q '^ms=.* drive=[1-9]' "$save/state.txt" 2>/dev/null && return 0
        kill -0 "$game" 2>/dev/null || fail "the game ended before its battle: $(cat "$save/out.txt")"
        sleep 0.1
    done
    fail "no battle within a minute"
}

# Record field 10, the position of the battle to resume (0: none).
battle_saved() { [ -s "$1/korvane" ] && [ "$(od -An -tu2 -j20 -N2 "$1/korvane" | tr -d ' ')" -gt 0 ]; }

start_display
for signal in HUP TERM INT; do
    start_battle "$work/$signal"
    kill -"$signal" "$game"
    wait "$game"
    status=$?
    [ "$status" -eq 0 ] || fail "SIG$signal: status $status ($(cat "$work/$signal/out.txt"))"
    battle_saved "$work/$signal" || fail "SIG$signal: the battle was not saved"
done

start_battle "$work/lost"
kill "$xvfb"
wait "$game"
status=$?
[ "$status" -eq 1 ] || fail "the lost display: status $status ($(cat "$work/lost/out.txt"))"
grep -q "connection to the display was lost" "$work/lost/out.txt" || fail "the lost display was not named"
battle_saved "$work/lost" || fail "the lost display: the battle was not saved"
echo "stop signals and a lost display: saved"
