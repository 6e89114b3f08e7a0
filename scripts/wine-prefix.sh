#!/usr/bin/env bash
# Sourced by scripts that run Velmora.exe under Wine: a prefix set up to
# look like a Windows desktop, and drives mapped into it.
# Run rather than sourced, it is CTest's emulator for the Windows build:
#   wine-prefix.sh <program.exe> [arguments]
# runs the program in the prefix of its locale, made on first use:
#   VELMORA_LOCALE     locale to run in (default en_US.UTF-8)
#   VELMORA_WINE_ROOT  folder holding the prefixes (default ./wine)
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

# use_prefix <folder> <locale>: every later wine call runs in that prefix.
use_prefix() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine takes its ANSI code page, and the decoding of Unix file names, from
  # the locale: set LC_ALL alone.
  unset LANG LANGUAGE LC_CTYPE LC_MESSAGES
  export LC_ALL=$2
}

# boot_prefix: makes the prefix on first use, one caller at a time. Before
# any map_drive: a first boot with extra drives mapped can spin without end.
boot_prefix() {
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$WINE" wineboot -i >/dev/null 2>&1 || true
      "$WINESERVER" -w || true
    fi
  ) 9>"$WINEPREFIX/.velmora-boot.lock"
  # Debian ships Wine's own fonts (Tahoma, Marlett for the title bar
  # buttons) where this Wine does not look for them.
  ln -sf /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
}

# map_drive <letter> <folder> <type> [label]: the drive letter shows that
# folder. Types: hd, cdrom, network, floppy (removable), ramdisk. A fixed
# disk's label lives in the folder's .windows-label file.
map_drive() {
  mkdir -p "$2"
  ln -sfn "$(cd "$2" && pwd)" "$WINEPREFIX/dosdevices/${1,,}:"
  if [ -n "${4:-}" ]; then printf '%s' "$4" >"$2/.windows-label"; fi
  _velmora_drives+=("${1,,}:=$3")
}
_velmora_drives=()

# unmap_drives: removes the drives map_drive made.
unmap_drives() {
  local entry
  for entry in "${_velmora_drives[@]}"; do rm -f "$WINEPREFIX/dosdevices/${entry%%=*}"; done
  _velmora_drives=()
}

# configure_prefix <dpi>: applies the DPI, the drive types of map_drive and
# the desktop settings. Wine reads drive types when it starts, so its server
# is stopped afterwards.
configure_prefix() {
  local dpi=$1 wanted stamp="$WINEPREFIX/.velmora-settings"
  wanted="dpi=$dpi ${_velmora_drives[*]}"
  if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
    local reg=("$WINE" reg add)
    "${reg[@]}" 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    # Without a window manager Wine draws the title bar and frame itself.
    "${reg[@]}" 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
    # Chinese text in any locale, as Windows' font links give it.
    local font
    for font in Tahoma "Microsoft Sans Serif"; do
      "${reg[@]}" 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$font" \
        /t REG_MULTI_SZ /d "wqy-microhei.ttc,WenQuanYi Micro Hei" /f >/dev/null 2>&1
    done
    local entry
    for entry in "${_velmora_drives[@]}"; do
      "${reg[@]}" 'HKLM\Software\Wine\Drives' /v "${entry%%=*}" /d "${entry#*=}" /f >/dev/null 2>&1
    done
    echo "$wanted" >"$stamp"
  fi
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
}

# start_session: starts the prefix's Wine server, kept until stop_prefix,
# and makes sure it shows every fixed disk map_drive made (wmic, the probe,
# leaves network drives and RAM disks out of its list).
# Wine makes its drive letters once, as its server's session starts; once,
# beside other Wine tests starting, a session came up with none of them,
# and every test that ran in it failed. Such a session is ended and started
# again, up to three times; fails when the drives never show.
start_session() {
  local attempt entry listed missing
  for attempt in 1 2 3; do
    "$WINESERVER" -p >/dev/null 2>&1
    listed=$("$WINE" wmic logicaldisk get name 2>/dev/null | tr -d '\0\r')
    missing=
    for entry in "${_velmora_drives[@]}"; do
      local letter=${entry%%=*}
      [ "${entry#*=}" = hd ] || continue
      grep -qix "${letter} *" <<<"$listed" || missing+=" ${letter^^}"
    done
    [ -z "$missing" ] && return 0
    echo "Wine's session came up without the drives$missing (attempt $attempt)" >&2
    "$WINESERVER" -k 2>/dev/null
    "$WINESERVER" -w 2>/dev/null
  done
  return 1
}

# stop_prefix: ends every Wine process of the prefix.
stop_prefix() {
  [ -n "${WINEPREFIX:-}" ] && "$WINESERVER" -k 2>/dev/null || true
}

# wait_for_window <title> [seconds]: prints "WIDTHxHEIGHT+X+Y" of the X
# window with that title once it shows; fails when it does not.
wait_for_window() {
  local line
  for _ in $(seq $((${2:-60} * 5))); do
    line=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" | head -n1)
    if [ -n "$line" ]; then
      grep -oE '[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+' <<<"$line" | head -n1
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# screenshot <geometry> <file.png>: that part of the screen.
screenshot() {
  import -window root -crop "$1" +repage "$2"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -eu
  locale=${VELMORA_LOCALE:-en_US.UTF-8}
  wine_root=${VELMORA_WINE_ROOT:-$PWD/wine}
  mkdir -p "$wine_root"
  use_prefix "$(cd "$wine_root" && pwd)/${locale%%.*}" "$locale"
  boot_prefix
  exec "$WINE" "$@"
fi
