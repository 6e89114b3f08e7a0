#pragma once

// Every win32 file includes Windows through this header, never <windows.h>
// directly: the program's own interface has a method named DeleteFile, which
// <windows.h> would otherwise rename to DeleteFileA or DeleteFileW.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef DeleteFile

// UNICODE stays undefined: every call names its W function. The ids of the
// system's cursors and icons (IDC_ARROW, IDI_HAND) then come as narrow
// MAKEINTRESOURCE values; this hands them to the W functions.
inline LPCWSTR WideId(LPCSTR id) { return reinterpret_cast<LPCWSTR>(id); }
