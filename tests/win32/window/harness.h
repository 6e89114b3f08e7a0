#pragma once

// Drives the real Velmora.exe from another process, as a user would: finds
// its window and controls, reads them through window messages, clicks,
// chooses drives, presses keys and watches for message boxes. Later window
// tests build on it.
//
// The runner script (run_window_tests.sh) maps the test drives before Wine
// starts: every drive below points at a fresh empty folder.
#include "platform/win32/windows_include.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "platform/ansi_text.h"
#include "platform/win32/handles.h"

namespace velmora::window_test {

// The drives the runner maps, with what Windows reports for them.
struct TestDrive {
  char letter;
  UINT type;           // GetDriveType
  const char* label;   // volume label, code page 936; fixed disks only
};
// P: holds the copies of Velmora.exe that tests start; D: has a label.
constexpr char kProgramDrive = 'P';
extern const std::vector<TestDrive> kTestDrives;

// What the runner passes on the command line.
struct Settings {
  std::wstring velmoraExe;  // Windows path of the built Velmora.exe
  int dpi = 96;             // the prefix's LogPixels
};
Settings& TestSettings();
// Reads --velmora=PATH and --dpi=N, leaving the rest to gtest.
void ParseSettings(int argc, wchar_t** argv);

// Waits until `done` holds, looking again every few milliseconds; false
// when `timeoutMs` passes first. Only for waiting, never for judging speed.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);

// Texts of another process's windows.
std::wstring WindowText(HWND window);
std::wstring ClassOf(HWND window);

// The colours (COLORREF) of the screen's pixels in `rect` (screen
// coordinates), row by row.
std::vector<COLORREF> ScreenColors(const RECT& rect);

// A message box another process shows.
struct MessageBoxSeen {
  HWND box = nullptr;
  std::wstring title;
  std::wstring text;
  // The standard icon it shows, found by drawing each candidate the way
  // the box does and comparing pixels: IDI_HAND, IDI_ASTERISK, ... or null.
  LPCWSTR icon = nullptr;
};

// Files on the test drives, made and removed from the test: the folders
// on the way are made; RemoveTree deletes a folder with all it holds.
bool WriteTestFile(const std::wstring& path, const std::string& bytes = "");
void RemoveTree(const std::wstring& folder);

// Every file and folder below a folder: relative path → size and last
// write time. Equal snapshots mean nothing was touched.
using TreeSnapshot = std::map<std::wstring, std::pair<ULONGLONG, ULONGLONG>>;
TreeSnapshot SnapshotTree(const std::wstring& folder);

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
  // (CB_SETCURSEL, then CBN_SELENDOK to the window).
  std::vector<std::wstring> DriveItems() const;
  int SelectedDriveIndex() const;
  bool DriveListOpen() const;
  // The opened list's window on screen, or an empty rectangle.
  RECT DriveListRect() const;
  void OpenDriveList();
  void ChooseDrive(char letter);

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
  ProcessHandles process_;
  DWORD processId_ = 0;
  DWORD threadId_ = 0;
  HWND window_ = nullptr;
};

}  // namespace velmora::window_test
