#!/usr/bin/env bash
# Draws Velmora's icon and writes app/res/velmora.ico with 48, 32, 24 and 16
# pixel images: a white "V" on a rounded square shaded from light to deep
# blue. Drawn once at 192 pixels and scaled down, so every size stays crisp.
# Needs ImageMagick. Run from anywhere; commit the .ico it writes.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -size 192x192 gradient:'#4aa3f0-#1a3a8c' \
  \( -size 192x192 xc:none -fill white -draw 'roundrectangle 6,6 185,185 40,40' \) \
  -compose CopyOpacity -composite \
  -fill none -stroke white -strokewidth 28 \
  -draw 'stroke-linecap round stroke-linejoin round polyline 54,54 96,142 138,54' \
  "$work/velmora.png"

convert "$work/velmora.png" -define icon:auto-resize=48,32,24,16 app/res/velmora.ico
identify app/res/velmora.ico
