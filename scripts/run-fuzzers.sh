#!/usr/bin/env bash
# Runs each libFuzzer target of a fuzz build for a number of seconds, seeded from its kept corpus.
set -euo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for fuzzer in "$build"/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="$root/fuzz/corpus/$name"
  crashes="$root/fuzz/crashes/$name"
  work=$(mktemp -d)
  mkdir -p "$crashes"
  seeds=()
  [ -d "$corpus" ] && seeds+=("$corpus")
  echo "== $name for ${seconds}s"
  if ! "$fuzzer" "$work" "${seeds[@]}" -max_total_time="$seconds" -artifact_prefix="$crashes/" \
        -print_final_stats=1 2>"$work.log"; then
    status=1
    tail -n 30 "$work.log"
  else
    grep -E 'stat::number_of_executed_units|Done' "$work.log" | tail -n 2 || true
  fi
  rm -rf "$work" "$work.log"
done
exit $status
