#!/usr/bin/env bash
# Runs each libFuzzer target of a fuzz build for a number of seconds, seeded from its kept corpus.
# Any crash, sanitizer report or leak fails the run: the input that caused it lands in fuzz/crashes/NAME/
# (to be kept and replayed by the tests) and the fuzzer's log stays in BUILD/fuzz-logs/NAME.log.
# A target's input limit is the "// fuzz-max-len: N" line of its source, where its format needs more than
# libFuzzer would guess from the seeds; fuzz/dict/NAME.dict, when there, is its dictionary.
set -euo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
logs="$build/fuzz-logs"
mkdir -p "$logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
status=0
for fuzzer in "$build"/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="$root/fuzz/corpus/$name"
  crashes="$root/fuzz/crashes/$name"
  log="$logs/$name.log"
  work=$(mktemp -d)
  mkdir -p "$crashes"
  seeds=()
  [ -d "$corpus" ] && seeds+=("$corpus")
  options=()
  maxlen=$(sed -n 's|^// fuzz-max-len: *\([0-9]*\).*|\1|p' "$root/fuzz/$name.cpp" 2>/dev/null | head -n 1)
  [ -n "$maxlen" ] && options+=("-max_len=$maxlen")
  # The format's words and edge values, so mutations reach past the checks at its start.
  [ -f "$root/fuzz/dict/$name.dict" ] && options+=("-dict=$root/fuzz/dict/$name.dict")
  echo "== $name for ${seconds}s${maxlen:+, inputs up to $maxlen bytes}"
  failed=0
  "$fuzzer" "$work" "${seeds[@]}" "${options[@]}" -max_total_time="$seconds" -artifact_prefix="$crashes/" \
      -print_final_stats=1 >"$log" 2>&1 || failed=1
  # A report the fuzzer survived still fails the run.
  grep -qE 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|^SUMMARY: ' "$log" && failed=1
  if [ "$failed" = 1 ]; then
    status=1
    tail -n 40 "$log"
    echo "FAIL: $name; log kept in $log, inputs in $crashes/:"
    find "$crashes" -type f -newer "$work" -printf '  %p\n'
  else
    grep -E 'stat::number_of_executed_units|Done' "$log" | tail -n 2 || true
    # Where it got to: the last status line's coverage (cov: edges, ft: features).
    grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 | sed "s/^/  $name: /" || true
  fi
  rmdir "$crashes" 2>/dev/null || true
  rm -rf "$work"
done
exit $status
