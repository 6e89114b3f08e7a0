#!/usr/bin/env bash
# Opens Velmora.exe under Wine with a demo game install as drive D:, so every
# button can be tried without the game. The demo tree (demo/drive) is copied
# to build/demo first; what Velmora changes is the copy.
#
# With a display (DISPLAY set) the window stays open until you close it.
# Without one, the demo runs on a virtual display, saves a screenshot of the
# window, prints its path and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Velmora

source scripts/xvfb.sh
source scripts/wine-prefix.sh

work=$root/build/demo
cleanup() {
  stop_prefix
  stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A fresh copy of the game install each run, and the program in C:\Velmora.
rm -rf "$work/drive-d"
mkdir -p "$work"
cp -a demo/drive "$work/drive-d"

use_prefix "$work/wine" zh_CN.UTF-8
boot_prefix
mkdir -p "$WINEPREFIX/drive_c/Velmora"
cp build/windows/Velmora.exe "$WINEPREFIX/drive_c/Velmora/"
map_drive D "$work/drive-d" hd "游戏盘"
configure_prefix 96

headless=
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb
  headless=1
fi

echo "Drive D: is $work/drive-d (the game is in D:\\WeGameApps\\英雄联盟)"
"$WINE" 'C:\Velmora\Velmora.exe' &
program=$!

if [ -z "$headless" ]; then
  echo "Velmora is open; close its window to end the demo."
  wait "$program" || true
  exit 0
fi

if ! geometry=$(wait_for_window Velmora1.5); then
  echo "Velmora's window did not show" >&2
  exit 1
fi
sleep 1  # let it finish painting
screenshot "$geometry" "$work/screenshot.png"
echo "Screenshot: $work/screenshot.png"
"$WINE" taskkill /im Velmora.exe >/dev/null 2>&1 || true
wait "$program" || true
