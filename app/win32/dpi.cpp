/*
 * Calls newer user32 DPI functions when they exist and otherwise falls back to older calls or the
 * screen's device caps.
 */
#include "app/win32/dpi.h"

#include "platform/win32/handles.h"

namespace velmora {

namespace {

template <typename Function>
Function User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  // GetModuleHandleW does not load the module; a null handle makes every lookup return null.
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

UINT ScreenDpi() {
  const UniqueScreenDc screen(GetDC(nullptr));
  const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  // A missing screen DC or a non-positive value yields USER_DEFAULT_SCREEN_DPI (96).
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

void DeclareDpiAwareness() {
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (const auto setContext = User32Function<SetContext>("SetProcessDpiAwarenessContext")) {
    // Fails with "access denied" when the manifest has already said so.
    if (setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
    // Any other failure falls through to the older, system-wide call.
    if (GetLastError() == ERROR_ACCESS_DENIED) return;
  }
  using SetAware = BOOL(WINAPI*)();
  if (const auto setAware = User32Function<SetAware>("SetProcessDPIAware")) setAware();
}

UINT DpiOfWindow(HWND window) {
  using GetDpi = UINT(WINAPI*)(HWND);
  // Static, so the name is looked up once, on the first call.
  static const auto getDpi = User32Function<GetDpi>("GetDpiForWindow");
  if (getDpi != nullptr) {
    const UINT dpi = getDpi(window);
    // Zero is treated as failure, and the screen DPI is used instead.
    if (dpi != 0) return dpi;
  }
  return ScreenDpi();
}

UINT SystemDpi() {
  using GetDpi = UINT(WINAPI*)();
  static const auto getDpi = User32Function<GetDpi>("GetDpiForSystem");
  if (getDpi != nullptr) return getDpi();
  return ScreenDpi();
}

int SystemMetricForDpi(int index, UINT dpi) {
  using GetMetric = int(WINAPI*)(int, UINT);
  static const auto getMetric = User32Function<GetMetric>("GetSystemMetricsForDpi");
  if (getMetric != nullptr) return getMetric(index, dpi);
  // The fallback ignores dpi and gives the metric for the system DPI.
  return GetSystemMetrics(index);
}

}  // namespace velmora
