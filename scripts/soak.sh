#!/usr/bin/env bash
# The soak: on every device profile, a seeded random input script (scripts/soak-script.sh) of MINUTES
# virtual minutes played headless by the sanitizer build, then by the release build while its memory is
# sampled. It fails on any sanitizer report or abnormal exit, on a state log that stalls (neither battle
# lines nor screen lines for STALL_MS), and on release memory that keeps growing (the second half's peak
# well above the first half's). Scripts, logs and outputs stay in SANITIZER_BUILD/soak/ (or SOAK_OUT).
# Usage: soak.sh SANITIZER_BUILD RELEASE_BUILD MINUTES [SEED]   (JOBS devices at a time, default 2)
#        soak.sh --longest-stall STATE_LOG RUN_MS | --memory-growth SAMPLES   (one measure, for the tests)
set -uo pipefail

# The longest stretch of virtual time the state log did not move; screen lines without a time count as
# movement, so a gap bridged by screens is no stall.
longest_stall() {
  awk -v runms="$runms" '
    { moved = 0 }
    match($0, /^ms=[0-9]+/) || match($0, / ms=[0-9]+/) { ms = substr($0, RSTART, RLENGTH); sub(/.*ms=/, "", ms); moved = 1 }
    /^screen=/ || / screen=/ { screens = 1 }
    moved { gap = ms - last; if (gap > longest && !screens) longest = gap; last = ms; screens = 0 }
    END { gap = runms - last; if (gap > longest && !screens) longest = gap; print longest + 0 }' "$1"
}

# "ok", or the first and second half's peaks of a run's resident memory samples (KiB, one a line) when
# the second is well above the first. Frames of up to 1024 x 768 come and go with the resizes, so growth
# means more than 16 MiB and more than a quarter.
memory_growth() {
  awk '{ rss[NR] = $1 } END {
      half = int(NR / 2); if (half < 4) { print "ok"; exit }
      for (i = 1; i <= NR; ++i) { if (i <= half) { if (rss[i] > first) first = rss[i] } else if (rss[i] > second) second = rss[i] }
      if (second > first + 16384 && second > first * 1.25) printf "%d KiB -> %d KiB\n", first, second; else print "ok" }' "$1"
}

case "${1:-}" in
  --longest-stall) runms=$3; longest_stall "$2"; exit 0 ;;
  --memory-growth) memory_growth "$2"; exit 0 ;;
esac
asan_build=$1
release_build=$2
minutes=$3
seed=${4:-1}
jobs=${JOBS:-2}
stall_ms=${STALL_MS:-120000}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${SOAK_OUT:-$asan_build/soak}
runms=$((minutes * 60000))
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

devices=$("$release_build/korvane" --help | sed -n '/--device NAME/{n;p}' | tr -d ' ' | tr ',' ' ')
[ -n "$devices" ] || { echo "FAIL: no device profiles in --help"; exit 1; }

# Peak resident memory (KiB) of the release run in its first and second half, sampled every 50 ms.
run_release_sampled() {
  local dir=$1 device=$2
  "$release_build/korvane" --headless --device "$device" --script "$dir/input.script" --run-ms "$runms" \
      --state-log "$dir/release-state.txt" --save-dir "$dir/release-save" > "$dir/release-out.txt" 2>&1 &
  local pid=$! rss deadline=$((SECONDS + minutes * 30 + 120))
  : > "$dir/release-rss.txt"
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(sed -n 's/^VmRSS: *\([0-9]*\).*/\1/p' "/proc/$pid/status" 2>/dev/null)
    [ -n "$rss" ] && echo "$rss" >> "$dir/release-rss.txt"
    if [ "$SECONDS" -gt "$deadline" ]; then
      kill "$pid"
      echo "the release run hung" >> "$dir/release-out.txt"
    fi
    sleep 0.05
  done
  wait "$pid"
}

soak_device() {
  local index=$1 device=$2
  local dir="$out/$device" problems=()
  mkdir -p "$dir/save" "$dir/release-save"
  local size
  # The profile's screen size, for the taps: from the profile table.
  size=$(sed -n "s/.*{\"$device\", \"[^\"]*\", \"[^\"]*\", \([0-9]*\), \([0-9]*\).*/\1 \2/p" "$root/platform/Device.cpp")
  bash "$root/scripts/soak-script.sh" $((seed * 16 + index)) "$runms" ${size:-240 320} > "$dir/input.script"
  local start=$SECONDS
  timeout $((minutes * 150 + 300)) "$asan_build/korvane" --headless --device "$device" --script "$dir/input.script" --run-ms "$runms" \
      --state-log "$dir/state.txt" --save-dir "$dir/save" > "$dir/out.txt" 2>&1
  local status=$?
  [ "$status" -eq 0 ] || problems+=("the sanitizer run exited $status (124: it hung)")
  grep -qE 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|^SUMMARY: ' "$dir/out.txt" &&
      problems+=("a sanitizer report")
  local stall
  touch "$dir/state.txt" "$dir/release-state.txt"
  stall=$(longest_stall "$dir/state.txt")
  [ "$stall" -le "$stall_ms" ] || problems+=("the state log stalled for $stall ms")
  local asan_seconds=$((SECONDS - start))

  run_release_sampled "$dir" "$device"
  status=$?
  [ "$status" -eq 0 ] || problems+=("the release run exited $status")
  cmp -s "$dir/state.txt" "$dir/release-state.txt" || problems+=("the release and sanitizer state logs differ")
  local growth
  growth=$(memory_growth "$dir/release-rss.txt")
  [ "$growth" = ok ] || problems+=("release memory kept growing: $growth")

  local lines
  lines=$(wc -l < "$dir/state.txt")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "soak $device: ${minutes} min, $(grep -cv '^#' "$dir/input.script") events, $lines state lines, longest stall ${stall} ms, ${asan_seconds}s under sanitizers: ok"
  else
    echo "FAIL: soak $device (script $dir/input.script):"
    printf '  %s\n' "${problems[@]}"
    grep -E -m 5 -A 12 'runtime error:|ERROR: .*Sanitizer' "$dir/out.txt" | head -n 30
    return 1
  fi
}

index=0
pids=()
for device in $devices; do
  soak_device "$index" "$device" > "$out/$device.result" 2>&1 &
  pids+=($!)
  index=$((index + 1))
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.5; done
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$out"/*.result
exit $status
