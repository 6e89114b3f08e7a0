#!/usr/bin/env bash
# fuzz-run.sh TARGET SEED_DIR SECONDS [RUNS]: fuzzes from the seeds (never
# written to) for SECONDS, in a scratch corpus; a failing input is copied into
# tests/fuzz/regressions/<target>/ so it stays a regression case. With RUNS
# the run is the same every time: a fixed random seed and at most RUNS
# inputs, so the test command never fails on what it happened to try; without
# it each run explores anew.
set -u
target=$1 seeds=$2 seconds=$3 runs=${4:-}
name=$(basename "$target")
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
[ -d "$seeds" ] && cp -r "$seeds"/. "$work/corpus/" 2>/dev/null
repeatable=()
[ -n "$runs" ] && repeatable=(-seed=1 -runs="$runs")
"$target" -max_total_time="$seconds" "${repeatable[@]}" -max_len=512 -artifact_prefix="$work/" \
  -print_final_stats=1 "$work/corpus" >"$work/log" 2>&1
status=$?
grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' "$work/log" | tail -n 2
if [ $status -ne 0 ]; then
  tail -n 30 "$work/log"
  mkdir -p "$here/tests/fuzz/regressions/$name"
  for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
    [ -f "$crash" ] && cp "$crash" "$here/tests/fuzz/regressions/$name/" && echo "kept $(basename "$crash")"
  done
fi
exit $status
