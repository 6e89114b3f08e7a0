#!/usr/bin/env bash
# Runs every test: the native unit tests, again under AddressSanitizer and
# UndefinedBehaviorSanitizer and under ThreadSanitizer, a short run of each
# fuzz target, then the Windows build's tests under Wine (in a Chinese and an English locale) on a
# virtual display.
# Installs what is missing first; leaves no process running.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh || exit 1
source scripts/xvfb.sh

summary=()
failed=0
total_passed=0
total_failed=0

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
    total_failed=$((total_failed + 1))
    failed=1
    return
  fi
  ctest --preset "$preset" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed' "$log" | tail -n1)
  summary+=("$preset: ${line:-no tests ran}")
  if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    total_failed=$((total_failed + BASH_REMATCH[1]))
    total_passed=$((total_passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
  [ "$status" -eq 0 ] || failed=1
  rm -f "$log"
}

run_ctest native

# The sanitizers stop at the first finding. LeakSanitizer cannot run where
# the process list is hidden from it (under ptrace, or in a PID namespace
# without its own /proc): there the leak check is left out, loudly, and
# AddressSanitizer and UndefinedBehaviorSanitizer still run.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
if ! leak_probe=$(ASAN_OPTIONS=detect_leaks=1 clang -x c - -fsanitize=address -o /tmp/velmora-lsan-probe.$$ \
     <<<'int main(void){return 0;}' 2>&1 && /tmp/velmora-lsan-probe.$$ 2>&1); then
  echo "LeakSanitizer cannot run here ($(grep -m1 -o 'LeakSanitizer.*' <<<"$leak_probe")); leak checks are off"
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
fi
rm -f /tmp/velmora-lsan-probe.$$
run_ctest asan
# The search's worker and the stand-in it lists through, under
# ThreadSanitizer; a data race fails the run.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_ctest tsan
run_ctest fuzz

start_xvfb
run_ctest windows

echo
echo "Summary"
printf '  %s\n' "${summary[@]}"
echo "$total_passed passed, $total_failed failed"
exit $failed
