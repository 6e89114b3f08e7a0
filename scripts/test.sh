#!/usr/bin/env bash
# Runs every test: the native unit tests, again under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of each fuzz target, then the
# Windows build's tests under Wine (in a Chinese and an English locale) on a
# virtual display.
# Installs what is missing first; leaves no process running.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh || exit 1
source scripts/xvfb.sh

summary=()
failed=0

stop_wine() {
  for prefix in "$root"/build/windows/wine/*/; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  done
}
cleanup() {
  stop_xvfb
  stop_wine
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# run_ctest <preset>: builds and runs one configuration, keeping its summary.
run_ctest() {
  local preset=$1 log
  log=$(mktemp)
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset"; }; then
    echo "Build of $preset failed"
    summary+=("$preset: build failed")
    failed=1
    return
  fi
  ctest --preset "$preset" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  summary+=("$preset: $(grep -E 'tests passed' "$log" | tail -n1)")
  [ "$status" -eq 0 ] || failed=1
  rm -f "$log"
}

run_ctest native
run_ctest asan
run_ctest fuzz

start_xvfb
run_ctest windows

echo
echo "Summary"
printf '  %s\n' "${summary[@]}"
exit $failed
