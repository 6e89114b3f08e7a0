# Sourced by the window test runners, with the runner's arguments:
#   <dpi> <tests.exe> <Velmora.exe> <screenshot folder> [gtest flags]
# Sets dpi, tests, velmora, shots, root, locale, short and wine_root, makes
# $drives (a scratch folder for the test drives), loads the Wine prefix and
# display helpers, and undoes all of it when the runner exits.
# VELMORA_LOCALE and VELMORA_WINE_ROOT come from CTest.
set -uo pipefail
dpi=$1 tests=$2 velmora=$3 shots=$4
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
locale=${VELMORA_LOCALE:-en_US.UTF-8}
short=${locale%%.*}
wine_root=${VELMORA_WINE_ROOT:-$PWD/wine}

source "$root/scripts/xvfb.sh"
source "$root/scripts/wine-prefix.sh"

drives=$(mktemp -d)
cleanup() {
  stop_prefix
  unmap_drives
  stop_xvfb
  rm -rf "$drives"
}
trap cleanup EXIT
