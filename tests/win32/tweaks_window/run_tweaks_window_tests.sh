#!/usr/bin/env bash
# Runs the tweak window tests with the window tests' runner (Wine prefix,
# display, test drives), then turns the screenshots the tests saved into PNG.
#   run_tweaks_window_tests.sh <dpi> <tests.exe> <Velmora.exe> <screenshot folder> [gtest flags]
set -uo pipefail
dpi=$1 tests=$2 velmora=$3 shots=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$shots"
"$here/../window/run_window_tests.sh" "$dpi" "$tests" "$velmora" "$shots" "--shots=$shots" "$@"
status=$?
for bmp in "$shots"/*.bmp; do
  [ -e "$bmp" ] || continue
  convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp" && echo "Screenshot: ${bmp%.bmp}.png"
done
exit $status
