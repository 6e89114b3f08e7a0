#!/usr/bin/env bash
# Runs the drive search window tests against Velmora.exe in a Wine prefix and
# on a virtual display of their own, then keeps the screenshot taken during
# a search.
#   run_discovery_window_tests.sh <dpi> <velmora_discovery_window_tests.exe> <Velmora.exe> <screenshot folder> [gtest flags]
source "$(dirname "$0")/../window/runner_setup.sh" "$@"
shift 4

use_prefix "$wine_root/discovery-window-${dpi}dpi/$short" "$locale"
boot_prefix
# The drives of drive_search_window_test.cpp, each a fresh empty folder. N:
# is a CD drive whose folder is gone: a drive without a disc.
map_drive D "$drives/d" hd "游戏盘"
map_drive E "$drives/e" hd
map_drive F "$drives/f" hd
map_drive M "$drives/m" hd
map_drive N "$drives/n" cdrom
rmdir "$drives/n"
map_drive P "$drives/p" hd
mkdir -p "$drives/shots"
configure_prefix "$dpi"
start_xvfb

windows_shots="Z:${drives//\//\\}\\shots"
"$WINE" "$tests" "--velmora=$velmora" "--dpi=$dpi" "--shots=$windows_shots" "$@"
status=$?

if [ -f "$drives/shots/search.bmp" ]; then
  mkdir -p "$shots"
  shot="$shots/search-$short-${dpi}dpi.png"
  convert "$drives/shots/search.bmp" "$shot" && echo "Screenshot during a search: $shot"
fi
exit $status
