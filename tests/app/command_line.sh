#!/usr/bin/env bash
# Bad options and scripts stop the program before it starts, with one line and status 2; without a
# display the game points to --headless; a save that fails says so and the game goes on; a data directory
# without the game's files stops it with one line and status 1; --help lists every option.
set -uo pipefail
korvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

expect_refusal() {
    local expected=$1
    shift
    local output status
    output=$("$korvane" "$@" 2>&1)
    status=$?
    [ "$status" -eq 2 ] || fail "$* exited $status, not 2"
    [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || fail "$* printed more than one line: $output"
    [[ "$output" == *"$expected"* ]] || fail "$* printed '$output', not '$expected'"
}

expect_refusal "unknown option --fly" --fly
expect_refusal "bad value 'x' for --seed" --headless --seed x
expect_refusal "bad value '180' for --rotate" --rotate 180
expect_refusal "needs a value" --headless --shot
printf '0 press up\n100 press sideways\n' > "$work/bad.txt"
expect_refusal "line 2: unknown key 'sideways'" --headless --script "$work/bad.txt" --run-ms 100
expect_refusal "cannot read script" --headless --script "$work/missing.txt"
expect_refusal "script $work is a directory" --headless --script "$work" --run-ms 100
printf '0 resize 32767 32767\n' > "$work/huge.txt"
expect_refusal "line 1: a size is 16 x 16 to 16384 x 16384" --headless --script "$work/huge.txt" --run-ms 100
printf '0 press up\n1 quit\0\n' > "$work/nul.txt"
expect_refusal "line 2: a NUL byte" --headless --script "$work/nul.txt" --run-ms 100

output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$korvane" --save-dir "$work" 2>&1 >/dev/null)
status=$?
[ "$status" -ne 0 ] || fail "without a display the game exited 0"
[[ "$output" == *"--headless"* ]] || fail "without a display the game said: $output"

# A save that cannot be made names the path and the reason in one line, and the game ends normally.
touch "$work/file"
output=$("$korvane" --headless --run-ms 3500 --save-dir "$work/file/sub" 2>&1) || fail "an unsaved game exited $?"
[ "$(printf '%s\n' "$output" | grep -c "was not saved to $work/file/sub/korvane: ")" -eq 1 ] ||
    fail "an unsaved game said: $output"

# A data directory that is missing or holds none of the game's files: one line naming it, status 1.
mkdir -p "$work/empty"
for dir in "$work/missing" "$work/empty"; do
    output=$("$korvane" --headless --data-dir "$dir" --save-dir "$work" --run-ms 100 2>&1)
    status=$?
    [ "$status" -eq 1 ] || fail "--data-dir $dir exited $status, not 1"
    [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || fail "--data-dir $dir printed more than one line: $output"
    [[ "$output" == *"$dir/"* && "$output" == *"make play"* ]] || fail "--data-dir $dir printed '$output'"
done
# A single missing file names its full path, and the game goes on.
mkdir -p "$work/partial"
cp "$(dirname "$korvane")/data/"* "$work/partial/"
rm "$work/partial/f10.bin"
output=$("$korvane" --headless --data-dir "$work/partial" --save-dir "$work" --run-ms 100 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "a missing font stopped the game ($status)"
[[ "$output" == *"Could not open $work/partial/f10.bin"* ]] || fail "a missing font was reported as: $output"

# Logs that cannot be written to the end are named like --audio-out, and the run exits 1; diagnostics go
# to standard error, nothing to standard output.
for log in --state-log --frame-log --audio-out; do
    "$korvane" --headless --run-ms 5000 --save-dir "$work" "$log" /dev/full > "$work/stdout.txt" 2> "$work/stderr.txt"
    status=$?
    [ "$status" -eq 1 ] || fail "$log /dev/full exited $status, not 1"
    grep -q "cannot write .*/dev/full" "$work/stderr.txt" || fail "$log /dev/full said: $(cat "$work/stderr.txt")"
    [ ! -s "$work/stdout.txt" ] || fail "a diagnostic on standard output: $(cat "$work/stdout.txt")"
done

help=$("$korvane" --help) || fail "--help failed"
for option in --help --headless --seed --script --run-ms --shot --frame-log --audio-out --state-log --device \
    --size --no-raw-fb --rotate --scale --data-dir --save-dir --view-model; do
    [[ "$help" == *"$option"* ]] || fail "--help does not mention $option"
done
echo "command line: ok"
