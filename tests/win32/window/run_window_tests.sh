#!/usr/bin/env bash
# Runs the window tests against Velmora.exe in a Wine prefix and on a
# virtual display of their own, then saves a screenshot of the window.
#   run_window_tests.sh <dpi> <velmora_window_tests.exe> <Velmora.exe> <screenshot folder> [gtest flags]
source "$(dirname "$0")/runner_setup.sh" "$@"
shift 4

use_prefix "$wine_root/window-${dpi}dpi/$short" "$locale"
boot_prefix
# The drives the tests expect (tests/win32/window/harness.cpp): each a fresh
# empty folder; P: holds the copies of Velmora.exe the tests start.
map_drive D "$drives/d" hd "游戏盘"
map_drive E "$drives/e" cdrom
map_drive F "$drives/f" network
map_drive G "$drives/g" floppy
map_drive H "$drives/h" ramdisk
map_drive P "$drives/p" hd
configure_prefix "$dpi"
start_xvfb

"$WINE" "$tests" "--velmora=$velmora" "--dpi=$dpi" "$@"
status=$?

# A screenshot of the window as it opens, for a person to look at.
mkdir -p "$drives/p/screenshot" "$shots"
cp "$velmora" "$drives/p/screenshot/Velmora.exe"
"$WINE" 'P:\screenshot\Velmora.exe' &
program=$!
shot="$shots/window-$short-${dpi}dpi.png"
if geometry=$(wait_for_window Velmora1.5); then
  sleep 1  # let it finish painting
  screenshot "$geometry" "$shot" && echo "Screenshot: $shot"
  "$WINE" taskkill /im Velmora.exe >/dev/null 2>&1
else
  echo "The window did not show for the screenshot"
  status=1
fi
wait "$program" || { echo "Velmora.exe ended with $?"; status=1; }
exit $status
