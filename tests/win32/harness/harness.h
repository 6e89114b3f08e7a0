#pragma once

// Drives the real Velmora.exe from another process, as a user would: finds
// its window and controls, reads them through window messages, clicks,
// chooses drives, presses keys, watches for message boxes and reads the
// screen. Every window test program builds on it and on files.h.
//
// The runner (run_window_tests.sh) maps the suite's test drives, each a
// fresh empty folder, before Wine starts; P: is always among them.
#include "platform/win32/windows_include.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "platform/ansi_text.h"
#include "platform/win32/handles.h"
#include "tests/win32/harness/files.h"

namespace velmora::window_test {

// P: holds the copies of Velmora.exe that tests start.
constexpr char kProgramDrive = 'P';

// What the runner passes on the command line.
struct Settings {
  std::wstring velmoraExe;  // Windows path of the built Velmora.exe
  int dpi = 96;             // the prefix's LogPixels
  std::wstring shotsFolder; // where tests save screenshots; empty for none
};
Settings& TestSettings();
// Reads --velmora=PATH, --dpi=N and --shots=FOLDER, leaving the rest to gtest.
void ParseSettings(int argc, wchar_t** argv);

// Waits until `done` holds, looking again every few milliseconds; false
// when `timeoutMs` passes first. Only for waiting, never for judging speed.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);

// Texts of another process's windows.
std::wstring WindowText(HWND window);
// The number a status text shows between `head` and `tail` ("正在搜索 D: 盘，
// 已搜 " 1234 " 个文件夹"); none when the text is not of that form.
std::optional<std::uint32_t> NumberBetween(const AnsiText& text, const AnsiText& head, const AnsiText& tail);
std::wstring ClassOf(HWND window);

// The colours (COLORREF) of the screen's pixels in `rect` (screen
// coordinates), row by row.
std::vector<COLORREF> ScreenColors(const RECT& rect);
// Saves what the screen shows of `window` as <name>.bmp in the shots
// folder, for a person to look at (the runner makes it a PNG named with the
// locale and DPI); does nothing without a shots folder.
void SaveScreenshot(HWND window, const std::wstring& name);

// A message box another process shows.
struct MessageBoxSeen {
  HWND box = nullptr;
  std::wstring title;
  std::wstring text;
  HWND iconControl = nullptr;  // the Static showing its icon, if any
};
// Whether the box shows the standard icon `id` (IDI_HAND...), judged by
// its pixels against that icon drawn here: another process's icon handle
// says nothing under Wine. Waits for the box to paint it.
bool ShowsIcon(const MessageBoxSeen& box, LPCWSTR id, DWORD timeoutMs = 20000);

// A running Velmora.exe with its window shown.
class Velmora {
 public:
  // Copies Velmora.exe into `folder` (made if needed) and starts it there,
  // from another current directory; returns once its window is up, or
  // null (with a gtest failure) when it does not come up.
  static std::unique_ptr<Velmora> Start(const std::wstring& folder);
  // A new folder P:\<name> for one start.
  static std::wstring NewProgramFolder(const std::wstring& name);
  // Ends the program if a test left it running.
  ~Velmora();

  HWND Window() const { return window_; }
  DWORD ThreadId() const { return threadId_; }
  HWND Handle(Control control) const;
  // The control's caption as code page 936 bytes, read with WM_GETTEXT.
  AnsiText Caption(Control control) const;
  // The control's rectangle in the window's client area, and on screen.
  RECT ClientRect(Control control) const;
  RECT ScreenRect(Control control) const;
  bool Ticked(Control control) const;
  HWND Focus() const;
  std::optional<Control> FocusedControl() const;

  // The drive chooser: every item's text, the selected index, and a choice
  // of the drive with that letter the way the list reports one
  // (CB_SETCURSEL, then CBN_SELENDOK to the window). ChooseDrive posts the
  // notification and returns at once; ChooseDriveAndWait sends it and
  // returns once the handler, the drive's search with it, has returned:
  // false when that takes longer than `timeoutMs`.
  std::vector<std::wstring> DriveItems() const;
  int SelectedDriveIndex() const;
  bool DriveListOpen() const;
  // The opened list's window on screen, or an empty rectangle.
  RECT DriveListRect() const;
  void OpenDriveList();
  void ChooseDrive(char letter);
  bool ChooseDriveAndWait(char letter, DWORD timeoutMs);

  // A click on a button or box; returns at once, so a handler that shows a
  // message box does not hold the caller.
  void Click(Control control);
  // A real key press through the input queue, with Shift held if asked;
  // the window is brought to the front first.
  void PressKey(WORD key, bool shift = false);
  // Waits until the window's thread has handled everything sent so far.
  void Settle() const;

  // The first message box of the program that shows up within the timeout.
  std::optional<MessageBoxSeen> WaitForMessageBox(DWORD timeoutMs = 20000) const;
  // Presses its OK button.
  static void Dismiss(const MessageBoxSeen& box);

  bool Running() const;
  // Asks the window to close (WM_CLOSE), like its close button.
  void Close();
  // Waits for the process to end; its exit code, or nullopt on timeout.
  std::optional<DWORD> WaitForExit(DWORD timeoutMs = 20000);

 private:
  Velmora() = default;
  // Selects the drive's item in the chooser; null (with a failure) when
  // the list has no such drive.
  HWND SelectDrive(char letter);
  ProcessHandles process_;
  DWORD processId_ = 0;
  DWORD threadId_ = 0;
  HWND window_ = nullptr;
};

}  // namespace velmora::window_test
