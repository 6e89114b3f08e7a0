#pragma once

#include "platform/win32/windows_include.h"

namespace velmora {

// DPI functions of Windows 10 and later, looked up at run time so the
// program still starts on older Windows, which then scales nothing.

// Per-monitor (v2) awareness, or system awareness where that is all there
// is. The manifest declares the same; this covers a manifest that is lost.
void DeclareDpiAwareness();
// DPI of the monitor the window is on.
UINT DpiOfWindow(HWND window);
// DPI the system's stock objects (the GUI font) are made for.
UINT SystemDpi();
// GetSystemMetrics for a given DPI.
int SystemMetricForDpi(int index, UINT dpi);

}  // namespace velmora
