#!/usr/bin/env bash
# Runs every fuzz target for long (default 10 minutes each). A failing input
# is kept under tests/fuzz/regressions/ as a regression case.
#   scripts/fuzz-long.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for target in build/fuzz/*_fuzz; do
  name=$(basename "$target")
  echo "== $name"
  scripts/fuzz-run.sh "$target" "tests/fuzz/seeds/$name" "$seconds"
done
