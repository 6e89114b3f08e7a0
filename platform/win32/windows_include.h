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
