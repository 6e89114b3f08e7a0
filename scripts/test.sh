#!/usr/bin/env bash
# Runs every test: the native unit tests, again under AddressSanitizer and
# UndefinedBehaviorSanitizer and under ThreadSanitizer, a short run of each
# fuzz target, then the Windows build's tests under Wine (in a Chinese and an
# English locale) on a virtual display, as an unprivileged user id: as root,
# Wine writes through read-only files, and the program's refusals of them
# would never show. The id is only switched to (setpriv), no account is
# added to the machine.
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

# The Windows tests' user id, folder and small disk (set up below).
wine_id=
as_wine_user=()
windows_root=$root
small_disk=

stop_wine() {
  for prefix in "$windows_root"/build/windows/wine/*/; do
    [ -d "$prefix" ] && "${as_wine_user[@]}" env WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  done
}
cleanup() {
  stop_xvfb
  stop_wine
  if [ -n "$small_disk" ]; then
    umount "$small_disk" 2>/dev/null
    rmdir "$small_disk" 2>/dev/null
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# run_ctest <preset> [command to run ctest with...]: builds and runs one
# configuration of the sources in $PWD, keeping its summary.
run_ctest() {
  local preset=$1 log
  shift
  log=$(mktemp)
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset"; }; then
    echo "Build of $preset failed"
    summary+=("$preset: build failed")
    total_failed=$((total_failed + 1))
    failed=1
    return
  fi
  if [ $# -gt 0 ]; then
    # Prefixes made by root earlier name a server folder of root's, which
    # Wine would go on using: no server runs now, so the names can go.
    find "build/$preset" -path '*/wine/*' -name wineserver -type f -delete
    chown -R "$wine_id:$wine_id" "build/$preset"
  fi
  "$@" ctest --preset "$preset" 2>&1 | tee "$log"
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

# As root, the Windows tests run under a numeric user and group id that no
# account or group on the machine has (the first free one from 64000),
# switched to with setpriv, without supplementary groups, on a build folder
# (with its Wine prefixes) and a home folder that id owns. A clone that id
# cannot enter (under /root, say) is copied to a folder of its own first,
# kept between runs so that builds stay incremental.
if [ "$(id -u)" -eq 0 ]; then
  for id in $(seq 64000 64999); do
    if ! getent passwd "$id" >/dev/null && ! getent group "$id" >/dev/null; then
      wine_id=$id
      break
    fi
  done
  [ -n "$wine_id" ] || { echo "No free user id between 64000 and 64999 for the Windows tests"; exit 1; }
  as_wine_user=(setpriv --reuid="$wine_id" --regid="$wine_id" --clear-groups --
                env USER=velmora-tests LOGNAME=velmora-tests)
  if ! "${as_wine_user[@]}" test -r "$root/CMakePresets.json" -a -x "$root/scripts/test.sh"; then
    windows_root=/var/tmp/velmora-windows-tests/$(printf '%s' "$root" | sha1sum | cut -c1-12)
    echo "User id $wine_id cannot enter $root: the Windows tests run from a copy in $windows_root"
    mkdir -p "$windows_root"
    find "$windows_root" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
    tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$windows_root" -xf -
    chmod 755 /var/tmp/velmora-windows-tests
    chmod -R a+rX "$windows_root"
  fi
  home=$windows_root/build/home
  mkdir -p "$home"
  chown "$wine_id:$wine_id" "$home"
  as_wine_user+=(HOME="$home")
  # A small file system for the full-disk test.
  small_disk=$(mktemp -d /tmp/velmora-small-disk.XXXXXX)
  if mount -t tmpfs -o size=64k,mode=0777 tmpfs "$small_disk"; then
    export VELMORA_SMALL_DISK=$small_disk
  else
    echo "Cannot mount a small file system: the full-disk test is skipped"
    rmdir "$small_disk"
    small_disk=
  fi
fi

start_xvfb
cd "$windows_root"
run_ctest windows "${as_wine_user[@]}"
cd "$root"

echo
echo "Summary"
printf '  %s\n' "${summary[@]}"
echo "$total_passed passed, $total_failed failed"
exit $failed
