#!/usr/bin/env bash
# Checks the built Velmora.exe without running it: a GUI program that imports
# only DLLs shipped with Windows (static C++ runtime: no libstdc++, libgcc or
# winpthread DLL), at most 300 KB stripped, with its version record, icon and
# manifest.
#   check-velmora-exe.sh <Velmora.exe> [objdump] [windres]
set -uo pipefail
exe=$1
objdump=${2:-x86_64-w64-mingw32-objdump}
windres=${3:-x86_64-w64-mingw32-windres}
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

headers=$("$objdump" -p "$exe") || { echo "FAIL: cannot read $exe"; exit 1; }

grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a GUI program"

# Windows' own DLLs the program may use; anything else would have to ship
# beside it.
allowed='^(kernel32|user32|gdi32|comctl32|shlwapi|advapi32|uxtheme|msvcrt|shell32|ole32|oleaut32|comdlg32|version|ntdll|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
[ -n "$imports" ] || fail "no imports found"
grep -qix 'kernel32.dll' <<<"$imports" || fail "KERNEL32.dll not imported: objdump output not understood"
while read -r dll; do
  [ -n "$dll" ] || continue
  lower=${dll,,}
  if [[ $lower =~ ^(libstdc\+\+|libgcc|libwinpthread) ]]; then
    fail "imports $dll: the MinGW runtime must be linked statically"
  elif ! [[ $lower =~ $allowed ]]; then
    fail "imports $dll, which is not part of Windows"
  fi
done <<<"$imports"

# The download stays small: at most 300 KB once stripped (the release is).
max_size=307200
strip=${objdump%objdump}strip
stripped=$(mktemp)
if "$strip" -o "$stripped" "$exe"; then
  stripped_size=$(stat -c %s "$stripped")
  [ "$stripped_size" -le "$max_size" ] || fail "stripped, it is $stripped_size bytes, more than $max_size"
else
  fail "cannot strip a copy of $exe"
fi
rm -f "$stripped"
resources=$("$windres" -i "$exe" -O rc 2>/dev/null) || fail "cannot read the resources"
expect() {
  grep -qF -- "$1" <<<"$resources" || fail "resources lack: $1"
}
expect 'FILEVERSION 1, 5, 1, 0'
expect 'PRODUCTVERSION 1, 5, 1, 0'
expect 'BLOCK "080404b0"'
expect 'VALUE "FileVersion", "1.5.1.0"'
expect 'VALUE "ProductVersion", "1.5.1.0"'
expect 'VALUE "FileDescription", "Velmora1.5"'
expect 'VALUE "ProductName", "Velmora1.5"'
expect 'VALUE "Translation", 0x804, 1200'
expect '"DEFAULT_ICON" 14 /* RT_GROUP_ICON */'
for size in 060 040 030 020; do  # 48, 32, 24 and 16 pixels, as windres writes them (octal)
  expect "\"\\${size}\\${size}\\000\\000\""
done
expect '1 24 /* RT_MANIFEST */'
expect 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""'
expect 'level=""asInvoker"" uiAccess=""false""'

if [ $failed -eq 0 ]; then
  echo "Velmora.exe: GUI, imports $(tr '\n' ' ' <<<"$imports")- ${stripped_size:-?} bytes stripped, version 1.5.1.0, icon and manifest present"
fi
exit $failed
