#!/usr/bin/env bash
# Packages the release twice, in two different build folders, and checks that
# Velmora.exe and the zip come out byte-identical, that the exe imports only
# Windows' own DLLs, and that it carries its version record, icon and
# manifest.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in one two; do
  scripts/package.sh --build-dir "$work/build-$run" --out "$work/dist-$run" >/dev/null
done
cmp "$work/build-one/Velmora.exe" "$work/build-two/Velmora.exe"
cmp "$work/dist-one/Velmora-1.5.1.0-win64.zip" "$work/dist-two/Velmora-1.5.1.0-win64.zip"
scripts/check-velmora-exe.sh "$work/build-one/Velmora.exe"
echo "reproducible: $(sha256sum "$work/dist-one/Velmora-1.5.1.0-win64.zip" | cut -d' ' -f1)"
