#!/usr/bin/env bash
# Builds the Windows release and writes dist/Velmora-1.5.1.0-win64.zip
# (Velmora.exe and a short readme in Chinese for its users), then prints its
# SHA-256. The same commit always gives the same bytes: no timestamps in the
# PE header, fixed dates and order in the archive.
#   scripts/package.sh [--build-dir DIR] [--out DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=$root/build/release
out_dir=$root/dist
while [ $# -gt 0 ]; do
  case $1 in
    --build-dir) build_dir=$2; shift 2 ;;
    --out) out_dir=$2; shift 2 ;;
    *) echo "usage: $0 [--build-dir DIR] [--out DIR]" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DVELMORA_RELEASE=ON >/dev/null
cmake --build "$build_dir" --target Velmora -j2

mkdir -p "$out_dir"
zip_path=$out_dir/Velmora-1.5.1.0-win64.zip
python3 - "$build_dir/Velmora.exe" "$root/packaging/说明.txt" "$zip_path" <<'PY'
import sys, zipfile
exe, readme, out = sys.argv[1:4]
text = open(readme, encoding="utf-8").read().replace("\n", "\r\n")
entries = [
    ("Velmora.exe", open(exe, "rb").read()),
    # UTF-8 with a byte-order mark, so every Notepad shows the Chinese text.
    ("说明.txt", b"\xef\xbb\xbf" + text.encode("utf-8")),
]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
    for name, data in entries:
        info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        info.create_system = 0
        archive.writestr(info, data)
PY
sha256sum "$zip_path"
