#!/usr/bin/env bash
# Instructions (callgrind) per battle frame and per pixel of the three pixel loops, from the Google
# benchmarks and a scripted headless drive. Instruction counts are stable on a busy machine; times are not.
#   bash scripts/callgrind.sh [BUILD_DIR [PATTERN]]      (make callgrind)
# With a PATTERN only the figures whose label contains it are measured (e.g. "conversion").
set -uo pipefail
build=${1:-build}
only=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
command -v valgrind > /dev/null || { echo "callgrind: valgrind is missing (make deps installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a program under callgrind collecting only inside FUNCTION (a trailing * matches any arguments);
# prints "instructions calls".
measure() {
    local function=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" --compress-strings=no --compress-pos=no \
        --toggle-collect="$function" "$@" > "$work/run.txt" 2>&1 || { cat "$work/run.txt"; exit 1; }
    awk -v f="cfn=${function%\*}" '
        /^totals:/ { total = $2 }
        index($0, f) == 1 { take = 1; next }
        take && /^calls=/ { sub(/^calls=/, ""); calls += $1 }
        { take = 0 }
        END { print total + 0, calls + 0 }' "$work/cg.out"
}

# Instructions per call of FUNCTION divided by UNITS (per call), printed with LABEL and the TARGET we
# hold it to ("-" for none); the rest runs it.
report() {
    local label=$1 function=$2 units=$3 target=$4
    shift 4
    [[ "$label" == *"$only"* ]] || return 0
    read -r total calls < <(measure "$function" "$@")
    [ "$calls" -gt 0 ] || { echo "callgrind: $function was never called"; exit 1; }
    awk -v l="$label" -v t="$total" -v c="$calls" -v u="$units" -v g="$target" 'BEGIN {
        v = t / c / u
        goal = g == "-" ? "no target" : "target " g " M"
        if (u == 1) printf "%-60s %7.2f M instructions per frame  (%s; %d frames)\n", l, v / 1e6, goal, c
        else printf "%-60s %7.1f instructions per pixel    (target %s)\n", l, v, g }'
}

bench="$build/bench"
frame='korvane::Battle::frame()'
once='--benchmark_min_time=0.02'
for size in 240x320 480x640; do
    w=${size%x*} h=${size#*x}
    still=-; moving=25
    [ "$w" -eq 240 ] && still=1.0 moving=8
    # Holding up and left the camera stays put behind the tank most frames.
    report "battle frame, camera still, $size (headless drive up+left)" "$frame" 1 "$still" \
        "$build/korvane" --headless --size "$size" --script "$root/bench/drive/up_left.script" --run-ms 10000 \
        --save-dir "$work"
    report "battle frame, camera moving, $size (bench Recentred)" "$frame" 1 "$moving" \
        "$bench/bench_battle_bench" --benchmark_filter="BM_BattleFrameRecentred/$w/$h/"
done
for w in 240 480; do
    report "terrain ray caster, full image $w x $((w * 4 / 3))" 'korvane::Vterrain::renderTerrain(*' \
        $((w * w * 4 / 3)) 80 "$bench/bench_terrain_bench" --benchmark_filter="BM_renderTerrain/$w\$" --benchmark_min_time=0.5
done
# The frame benchmark's moving battle picture at 1920 x 1080 drawn by the game thread alone (the drawing
# threads add no instructions of their own worth counting): landscape, tanks and heads-up display.
report "moving frame 1920 x 1080 (bench MovingFrame), per pixel" 'korvane::bench::MovingScene::frame(*' \
    $((1920 * 1080)) 30 "$bench/bench_frame_bench" --benchmark_filter='BM_MovingFrame/1920/1080/1/1/1$' $once
# The rasterizer benchmark's triangles are 40 x 40 halves of squares: 800 pixels each on average.
report "textured span filler (fillTriangle, 40-pixel triangles)" 'korvane::fillTriangle(*' 800 25 \
    "$bench/bench_engine3d_bench" --benchmark_filter='BM_RasterizeTextured$' $once
for turn in 0 90 270; do
    report "screen conversion (paintRaw), 240x320, turned $turn" 'korvane::Screen::paintRaw(*' 76800 15 \
        "$bench/bench_screen_bench" --benchmark_filter="BM_ScreenConversion/240/$turn\$" $once
done
