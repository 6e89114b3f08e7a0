#pragma once

#include "core/app.h"
#include "core/click_work.h"
#include "discovery/drive_searches.h"
#include "app/win32/win32_controls.h"
#include "platform/win32/handles.h"
#include "platform/win32/windows_include.h"

namespace velmora {

// The program's one window, built from the control table. It calls each
// control's handler through the event bindings and hands the handlers the
// state, its controls and the Windows operations.
class MainWindow {
 public:
  MainWindow(AppState& state, WindowsOps& ops);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window with every control in its starting state and shows
  // it; false when Windows refuses.
  bool Open(HINSTANCE instance, int showCommand);

  // The keys the main message loop handles itself, before dispatching:
  // Esc closes the window, Enter does nothing, Tab and Shift+Tab move the
  // focus in the table's order. True when `message` has been handled.
  bool HandleKey(const MSG& message);

  HWND Handle() const { return window_; }
  Win32Controls& controls() { return controls_; }
  const DriveSearches& searches() const { return searches_; }
  const ClickWorks& clicks() const { return clicks_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateControls();
  void FillDriveChooser();
  void ApplyDpi(UINT dpi, const RECT* suggestedWindowRect);
  void SetFontForDpi(UINT dpi);
  void SetIconsForDpi(UINT dpi);
  void FitDriveChooser(UINT dpi);

  void OnCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnControlColor(HDC dc, HWND control);
  bool OnSetCursor(LPARAM lParam);
  void OnActivate(WPARAM wParam);
  void StopAllWork();
  void OnDestroy();
  void MoveFocus(bool backwards);

  Win32Controls controls_;
  App app_;
  DriveSearches searches_;
  ClickWorks clicks_;
  HINSTANCE instance_ = nullptr;
  HWND window_ = nullptr;
  HWND driveList_ = nullptr;  // the drive chooser's drop-down list
  UniqueGdiObject scaledFont_;  // empty while the stock font fits the DPI
  HWND focusOnReturn_ = nullptr;
  bool flatButtonHovered_ = false;
};

}  // namespace velmora
