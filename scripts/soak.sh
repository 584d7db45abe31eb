#!/usr/bin/env bash
# The soak: on every device profile, a seeded random input script (scripts/soak-script.sh) of MINUTES
# virtual minutes played headless by the sanitizer build and by the release build while its memory is
# sampled, in as many runs as the menu's Exit makes. It fails on any sanitizer report or abnormal exit, on a state log that stalls (neither battle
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

# Resident memory in KiB from a /proc/PID/status file ("VmRSS:" then a tab and spaces), "" when none.
rss_of() { sed -n 's/^VmRSS:[[:space:]]*\([0-9][0-9]*\).*/\1/p' "$1" 2>/dev/null; }

# When the process started (clock ticks since boot), to tell it from a later one given the same pid; ""
# once it has ended (gone, or a zombie).
start_time_of() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk '$1 != "Z" { print $20 }'; }

# Samples the resident memory of our child PID every 50 ms into FILE until it ends (or until DEADLINE in
# the shell's SECONDS, when it is killed and 1 returned), then waits for it: its exit status. A pid taken
# by another process once ours is gone is never sampled: the start time must stay the same.
sample_rss() {
  local pid=$1 file=$2 deadline=$3 started rss hung=0
  started=$(start_time_of "$pid")
  : > "$file"
  while [ -n "$started" ] && [ "$(start_time_of "$pid")" = "$started" ]; do
    rss=$(rss_of "/proc/$pid/status")
    [ -n "$rss" ] && echo "$rss" >> "$file"
    if [ "$SECONDS" -gt "$deadline" ]; then
      kill "$pid" 2>/dev/null
      hung=1
      break
    fi
    sleep 0.05
  done
  wait "$pid"
  local status=$?
  [ "$hung" -eq 0 ] || return 124
  return "$status"
}

case "${1:-}" in
  --longest-stall) runms=$3; longest_stall "$2"; exit 0 ;;
  --memory-growth) memory_growth "$2"; exit 0 ;;
  --rss-of) rss_of "$2"; exit 0 ;;
  # The memory check over a command of one's own: its samples' verdict ("ok" or the growth).
  --sampled-growth)
    shift
    "$@" &
    sample_rss $! "${TMPDIR:-/tmp}/soak-rss.$$" $((SECONDS + 120))
    memory_growth "${TMPDIR:-/tmp}/soak-rss.$$"
    rm -f "${TMPDIR:-/tmp}/soak-rss.$$"
    exit 0 ;;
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

# One part of the session with the release build, its resident memory sampled every 50 ms: PART_DIR and
# the part's run length.
run_release_sampled() {
  local part=$1 partms=$2 device=$3 save=$4
  "$release_build/korvane" --headless --device "$device" --script "$part/input.script" --run-ms "$partms" \
      --state-log "$part/release-state.txt" --save-dir "$save" > "$part/release-out.txt" 2>&1 &
  sample_rss $! "$part/release-rss.txt" $((SECONDS + partms / 2000 + 120))
  local status=$?
  [ "$status" -ne 124 ] || echo "the release run hung" >> "$part/release-out.txt"
  [ -s "$part/release-rss.txt" ] || { echo "no memory sample of the release run" >> "$part/release-out.txt"; return 1; }
  return "$status"
}

# The session is played in parts: random keys and taps choose Exit from the menu now and then, and the
# game, started again with the same save directory, goes on with the script from where it was left.
# Each part is played by the sanitizer build, then by the release build, which must log the same.
soak_device() {
  local index=$1 device=$2
  local dir="$out/$device" problems=()
  mkdir -p "$dir/save" "$dir/release-save"
  local size
  # The profile's screen size, for the taps: from the profile table.
  size=$(sed -n "s/.*{\"$device\", \"[^\"]*\", \"[^\"]*\", \([0-9]*\), \([0-9]*\).*/\1 \2/p" "$root/platform/Device.cpp")
  bash "$root/scripts/soak-script.sh" $((seed * 16 + index)) "$runms" ${size:-240 320} > "$dir/input.script"
  : > "$dir/state.txt"
  local start=$SECONDS offset=0 parts=0 status last partms part
  while [ "$offset" -lt "$runms" ] && [ "$parts" -lt 500 ]; do
    part="$dir/part-$parts"
    partms=$((runms - offset))
    mkdir -p "$part"
    awk -v off="$offset" '!/^#/ && $1 >= off { $1 = $1 - off; print }' "$dir/input.script" > "$part/input.script"
    timeout $((partms / 400 + 300)) "$asan_build/korvane" --headless --device "$device" --script "$part/input.script" \
        --run-ms "$partms" --state-log "$part/state.txt" --save-dir "$dir/save" > "$part/out.txt" 2>&1
    status=$?
    touch "$part/state.txt"
    [ "$status" -eq 0 ] || problems+=("part $parts: the sanitizer run exited $status (124: it hung)")
    grep -qE 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|^SUMMARY: ' "$part/out.txt" &&
        problems+=("part $parts: a sanitizer report (see $part/out.txt)")
    run_release_sampled "$part" "$partms" "$device" "$dir/release-save"
    status=$?
    [ "$status" -eq 0 ] || problems+=("part $parts: the release run exited $status")
    cmp -s "$part/state.txt" "$part/release-state.txt" ||
        problems+=("part $parts: the release and sanitizer state logs differ")
    growth=$(memory_growth "$part/release-rss.txt")
    [ "$growth" = ok ] || problems+=("part $parts: release memory kept growing: $growth")
    [ ${#problems[@]} -eq 0 ] || break
    # The part's log on the session's clock, for the stall measure.
    awk -v off="$offset" '{ for (i = 1; i <= NF; ++i) if ($i ~ /^ms=[0-9]+$/) $i = "ms=" (substr($i, 4) + off); print }' \
        "$part/state.txt" >> "$dir/state.txt"
    last=$(sed -n 's/^ms=\([0-9]*\).*/\1/p' "$part/state.txt" | tail -n 1)
    last=$((${last:-0} + 64))
    offset=$((offset + (last > 1000 ? last : 1000)))
    parts=$((parts + 1))
  done
  local stall
  stall=$(longest_stall "$dir/state.txt")
  [ "$stall" -le "$stall_ms" ] || problems+=("the state log stalled for $stall ms")

  if [ ${#problems[@]} -eq 0 ]; then
    echo "soak $device: ${minutes} min in $parts runs (left by Exit $((parts - 1)) times)," \
         "$(grep -cv '^#' "$dir/input.script") events, $(wc -l < "$dir/state.txt") state lines," \
         "longest stall ${stall} ms, $((SECONDS - start))s: ok"
  else
    echo "FAIL: soak $device (script $dir/input.script):"
    printf '  %s\n' "${problems[@]}"
    cat "$dir"/part-*/out.txt | grep -E -m 5 -A 12 'runtime error:|ERROR: .*Sanitizer' | head -n 30
    return 1
  fi
}

# Each device's verdict goes to a file: waiting on the whole set of jobs, never on a pid that may be gone.
index=0
for device in $devices; do
  (soak_device "$index" "$device" > "$out/$device.result" 2>&1; echo $? > "$out/$device.status") &
  index=$((index + 1))
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.5; done
done
wait
status=0
for device in $devices; do
  [ "$(cat "$out/$device.status" 2>/dev/null)" = 0 ] || status=1
done
cat "$out"/*.result
exit $status
