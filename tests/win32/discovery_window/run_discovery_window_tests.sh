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
# L: one folder of 300,000 empty files, which Wine reads whole in its first
# FindFirstFileExW, and nine links to it, so that a search of L: spends
# seconds inside such listings. Made from Linux, in a few seconds.
mkdir -p "$drives/l/big"
python3 -c '
import os, sys
for i in range(300000):
    os.close(os.open(f"{sys.argv[1]}/entry{i:06d}", os.O_CREAT | os.O_WRONLY, 0o644))
' "$drives/l/big"
for i in 1 2 3 4 5 6 7 8 9; do ln -s big "$drives/l/big$i"; done
map_drive L "$drives/l" hd
mkdir -p "$drives/shots"
configure_prefix "$dpi"
start_xvfb

windows_shots="Z:${drives//\//\\}\\shots"
"$WINE" "$tests" "--velmora=$velmora" "--dpi=$dpi" "--shots=$windows_shots" "$@"
status=$?

for name in search progress; do
  [ -f "$drives/shots/$name.bmp" ] || continue
  mkdir -p "$shots"
  shot="$shots/$name-$short-${dpi}dpi.png"
  convert "$drives/shots/$name.bmp" "$shot" && echo "Screenshot ($name): $shot"
done
exit $status
