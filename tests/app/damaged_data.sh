#!/usr/bin/env bash
# The whole game over a damaged data directory: each file it reads on the way through the title, the menu,
# the help and into a battle (the fonts, the picture library's header part, the models, the map, the help
# text, the title music) and the saved record, in turn missing, empty, random, a 2 GB sparse file, a FIFO
# and a directory. Every run ends in its time (never waiting on the FIFO), exits 0 without a sanitizer
# report, and names the file with its full path on standard error. The loaders over every file, picture
# part and sound included: DamagedDataTest.
set -uo pipefail
korvane=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The menu's Help (New Game, Sound, Help), back, then New Game, Allied Ace and the battle; driving, firing.
printf '3300 press down\n3500 press down\n3700 press enter\n4500 press escape\n5000 press up\n5200 press up\n' > "$work/script"
printf '5400 press enter\n5700 press enter\n6000 press enter\n6600 press up 500\n7400 press enter\n' >> "$work/script"

damage() {
    local path=$1
    rm -rf "$path"
    case $2 in
        missing) ;;
        empty) : > "$path" ;;
        random) head -c 4096 /dev/urandom > "$path" ;;
        sparse) truncate -s 2G "$path" ;;
        fifo) mkfifo "$path" ;;
        directory) mkdir "$path" ;;
    esac
}

runs=0
for file in f10.bin f13.bin app0.bin p3d.bin layout help.txt music3.wav korvane; do
    for how in missing empty random sparse fifo directory; do
        [ "$file" = korvane ] && { [ "$how" = missing ] || [ "$how" = empty ]; } && continue
        dir="$work/$file-$how"
        mkdir -p "$dir/data" "$dir/save"
        for f in "$data"/*; do [ "$(basename "$f")" = korvane ] || ln -s "$f" "$dir/data/"; done
        if [ "$file" = korvane ]; then target="$dir/save/korvane"; else target="$dir/data/$file"; fi
        damage "$target" "$how"
        timeout 120 "$korvane" --headless --data-dir "$dir/data" --save-dir "$dir/save" --script "$work/script" \
            --run-ms 8000 > "$dir/out.txt" 2>&1
        status=$?
        [ "$status" -eq 0 ] || fail "$file $how: exit $status (124: it hung): $(head -c 600 "$dir/out.txt")"
        grep -qE 'runtime error:|ERROR: .*Sanitizer' "$dir/out.txt" && fail "$file $how: a sanitizer report"
        grep -qF "$target" "$dir/out.txt" || fail "$file $how: $target not named: $(head -c 600 "$dir/out.txt")"
        runs=$((runs + 1))
        rm -rf "$dir"
    done
done
echo "damaged data: $runs runs, each file named: ok"
