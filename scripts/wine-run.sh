#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of its own locale, made on
# first use. Used by CTest as the Windows build's emulator.
#   VELMORA_LOCALE     locale to run in (default en_US.UTF-8)
#   VELMORA_WINE_ROOT  folder holding the prefixes (default ./wine)
set -eu
locale=${VELMORA_LOCALE:-en_US.UTF-8}
root=${VELMORA_WINE_ROOT:-$PWD/wine}
mkdir -p "$root"
root=$(cd "$root" && pwd)
export WINEPREFIX="$root/${locale%%.*}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes its ANSI code page, and the decoding of Unix file names, from
# the locale: set LC_ALL alone.
unset LANG LANGUAGE LC_CTYPE LC_MESSAGES
export LC_ALL=$locale
wine=/usr/lib/wine/wine64
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot -i >/dev/null 2>&1 || true
    WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -w || true
  fi
) 9>"$root/.lock-${locale%%.*}"
exec "$wine" "$@"
