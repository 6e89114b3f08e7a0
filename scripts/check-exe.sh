#!/usr/bin/env bash
# check-exe.sh EXE: the program imports only DLLs that ship with Windows.
set -euo pipefail
exe=$1
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
echo "imports:" $dlls
allowed='^(kernel32|user32|gdi32|comctl32|shlwapi|advapi32|uxtheme|msvcrt|shell32|ole32|comdlg32|version|ntdll)\.dll$'
bad=$(echo "$dlls" | grep -Ev "$allowed" || true)
if [ -n "$bad" ]; then
  echo "imports DLLs that are not Windows' own: $bad" >&2
  exit 1
fi
