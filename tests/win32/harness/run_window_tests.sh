#!/usr/bin/env bash
# Runs a window test program against Velmora.exe in a Wine prefix and on a
# virtual display of their own, with the suite's test drives mapped, then
# keeps the screenshots the tests saved as PNG files.
#   run_window_tests.sh <dpi> <drives> <tests.exe> <Velmora.exe> <screenshot folder> [gtest flags]
# <drives> lists LETTER:TYPE[:LABEL] separated by spaces, each drive a fresh
# empty folder. TYPE is one of map_drive's (hd, cdrom, network, floppy,
# ramdisk); nodisc: a CD drive whose folder is gone, a drive without a
# disc; or longlisting: a fixed disk holding one folder of 300,000 empty
# files, which Wine reads whole in its first FindFirstFileExW, and nine
# more folders holding hard links to the same files (a search never enters
# a folder link), so that a search of it spends seconds inside such
# listings; or loops: a fixed disk without the game whose folders hold
# links back to the drive's root, two of them in one folder;
# or behindbig: a fixed disk whose first folder holds 140 folders of 143
# folders each (about 20,000) and whose game is two levels below the root,
# in Games\LOL, listed after that folder.
# LABEL names a fixed disk. VELMORA_LOCALE and VELMORA_WINE_ROOT
# come from CTest.
set -uo pipefail
dpi=$1 drive_list=$2 tests=$3 velmora=$4 shots=$5
shift 5
root=$(cd "$(dirname "$0")/../../.." && pwd)
locale=${VELMORA_LOCALE:-en_US.UTF-8}
short=${locale%%.*}
wine_root=${VELMORA_WINE_ROOT:-$PWD/wine}

source "$root/scripts/xvfb.sh"
source "$root/scripts/wine-prefix.sh"

scratch=$(mktemp -d)
cleanup() {
  stop_prefix
  unmap_drives
  stop_xvfb
  # A folder a test denied everyone may be left so: Wine turns the denial
  # into Unix rights, and refuses the test's own call that would lift it.
  chmod -R u+rwX "$scratch" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# Suites with the same DPI and drives share a prefix: CTest never runs two
# Wine tests of one locale at once.
use_prefix "$wine_root/window-${dpi}dpi-$(cksum <<<"$drive_list" | cut -d' ' -f1)/$short" "$locale"
boot_prefix
for drive in $drive_list; do
  IFS=: read -r letter type label <<<"$drive"
  folder="$scratch/drives/${letter,,}"
  if [ "$type" = nodisc ]; then
    map_drive "$letter" "$folder" cdrom
    rmdir "$folder"
  elif [ "$type" = longlisting ]; then
    map_drive "$letter" "$folder" hd
    # Made from Linux, in a few seconds.
    mkdir -p "$folder/big"
    python3 -c '
import os, sys
for i in range(300000):
    os.close(os.open(f"{sys.argv[1]}/entry{i:06d}", os.O_CREAT | os.O_WRONLY, 0o644))
' "$folder/big"
    python3 -c '
import os, sys
for copy in range(1, 10):
    os.mkdir(f"{sys.argv[1]}{copy}")
    for i in range(300000):
        os.link(f"{sys.argv[1]}/entry{i:06d}", f"{sys.argv[1]}{copy}/entry{i:06d}")
' "$folder/big"
  elif [ "$type" = loops ]; then
    map_drive "$letter" "$folder" hd
    mkdir -p "$folder/a/b" "$folder/c"
    ln -s .. "$folder/a/back"
    ln -s .. "$folder/a/again"
    ln -s ../.. "$folder/a/b/root"
  elif [ "$type" = behindbig ]; then
    map_drive "$letter" "$folder" hd
    python3 -c '
import os, sys
for i in range(140):
    for j in range(143):
        os.makedirs(f"{sys.argv[1]}/0大文件夹/{i:03d}文件夹/{j:03d}", exist_ok=True)
os.makedirs(f"{sys.argv[1]}/Games/LOL/LeagueClient")
open(f"{sys.argv[1]}/Games/LOL/LeagueClient/system.yaml", "w").close()
' "$folder"
  else
    map_drive "$letter" "$folder" "$type" "$label"
  fi
done
configure_prefix "$dpi"
start_xvfb
start_session || exit 1

mkdir -p "$scratch/shots"
"$WINE" "$tests" "--velmora=$velmora" "--dpi=$dpi" "--shots=$scratch/shots" "$@"
status=$?

mkdir -p "$shots"
for bmp in "$scratch"/shots/*.bmp; do
  [ -e "$bmp" ] || continue
  png="$shots/$(basename "$bmp" .bmp)-$short-${dpi}dpi.png"
  convert "$bmp" "$png" && echo "Screenshot: $png"
done
exit $status
