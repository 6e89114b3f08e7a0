/*
 * Carries out the window-test harness: command-line settings, polling waits, reads of another
 * process's windows through timed messages, screen pixel capture and the Velmora process wrapper.
 * Velmora::Start copies the executable into a folder, launches it, and polls TopWindowOf until the
 * process's visible, unowned, non-dialog top-level window appears. Control queries then go through
 * that stored window and GetDlgItem with the control table's ids. Message boxes are found the same
 * way by the dialog class. A box's icon is judged by comparing screen pixels with the standard
 * icon drawn locally through the same ReadPixels path.
 */
#include "tests/win32/harness/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/win32/wide_text.h"

namespace velmora::window_test {

namespace {

// The limit for each blocking cross-process send, for WaitForInputIdle and for the wait after
// killing the process, so a hung program fails a test instead of freezing it.
constexpr DWORD kMessageWaitMs = 20000;

std::wstring WindowsPath(const std::wstring& path) {
  // The runner hands over Unix paths; Wine shows the Unix root as Z:.
  if (path.empty() || path[0] != L'/') return path;
  // Example: "/tmp/v/Velmora.exe" becomes "Z:\tmp\v\Velmora.exe".
  std::wstring windows = L"Z:" + path;
  std::replace(windows.begin(), windows.end(), L'/', L'\\');
  return windows;
}

// Passed through EnumWindows' LPARAM: the process and the kind of window sought go in, and the
// first match comes out.
struct FindWindowOf {
  DWORD processId;
  bool messageBox;
  HWND found = nullptr;
};

BOOL CALLBACK FindTopWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<FindWindowOf*>(data);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != search.processId || !IsWindowVisible(window)) return TRUE;
  // "#32770" is the system dialog class that message boxes use, so it tells a box apart from the
  // main window.
  const bool isBox = ClassOf(window) == L"#32770";
  if (isBox != search.messageBox) return TRUE;
  // For the main window, owned windows are skipped, so a popup the program owns is not taken for
  // it.
  if (!isBox && GetWindow(window, GW_OWNER) != nullptr) return TRUE;
  search.found = window;
  // Returning FALSE stops the enumeration at the first match.
  return FALSE;
}

HWND TopWindowOf(DWORD processId, bool messageBox) {
  FindWindowOf search{processId, messageBox};
  EnumWindows(&FindTopWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  // Only direct children, in z-order from GW_CHILD along GW_HWNDNEXT.
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// Pixels (0x00RRGGBB, row by row) of a rectangle of a device context.
std::vector<std::uint32_t> ReadPixels(HDC source, int x, int y, int width, int height) {
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  // The copy target is a screen-compatible bitmap, so BitBlt converts whatever format the source
  // has.
  UniqueGdiObject bitmap(CreateCompatibleBitmap(screen, width, height));
  const HGDIOBJ old = SelectObject(memory, bitmap.get());
  BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
  // The bitmap is deselected before GetDIBits, which requires that it not be selected into a
  // device context.
  SelectObject(memory, old);
  BITMAPINFO info{};
  // The negative height asks for a top-down DIB, so row 0 is the top. 32 bits with BI_RGB gives
  // one 0x00RRGGBB word per pixel.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  GetDIBits(memory, static_cast<HBITMAP>(bitmap.get()), 0, static_cast<UINT>(height), pixels.data(), &info,
            DIB_RGB_COLORS);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

std::vector<std::uint32_t> ScreenPixels(const RECT& rect) {
  const HDC screen = GetDC(nullptr);
  std::vector<std::uint32_t> pixels =
      ReadPixels(screen, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The standard icon `id` drawn on `background`.
std::vector<std::uint32_t> DrawnIcon(LPCWSTR id, int width, int height, std::uint32_t background) {
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  UniqueGdiObject bitmap(CreateCompatibleBitmap(screen, width, height));
  const HGDIOBJ old = SelectObject(memory, bitmap.get());
  // Pixels read back are 0x00RRGGBB; a COLORREF is 0x00BBGGRR.
  SetDCBrushColor(memory, RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
  RECT all{0, 0, width, height};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  // Width and height 0 without DI_DEFAULTSIZE draw the icon at its own size from the top-left
  // corner.
  DrawIconEx(memory, 0, 0, LoadIconW(nullptr, id), 0, 0, 0, nullptr, DI_NORMAL);
  // Read the same way as the screen, so both pass through the same formats.
  std::vector<std::uint32_t> pixels = ReadPixels(memory, 0, 0, width, height);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// Whether nearly every pixel of the icon control agrees with the standard
// icon `id` drawn on the control's own background.
bool LooksLikeIcon(HWND iconControl, LPCWSTR id) {
  RECT rect;
  GetWindowRect(iconControl, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // An empty rectangle cannot hold an icon, and returning here keeps shown[0] from reading an
  // empty vector.
  if (width <= 0 || height <= 0) return false;
  const std::vector<std::uint32_t> shown = ScreenPixels(rect);
  // The top-left pixel is taken as the control's background, which holds as long as the icon
  // leaves that corner uncovered.
  const std::vector<std::uint32_t> drawn = DrawnIcon(id, width, height, shown[0] & 0xFFFFFF);
  std::size_t matches = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) matches += (shown[i] & 0xFFFFFF) == (drawn[i] & 0xFFFFFF);
  // At least 90% must agree, in integer arithmetic. A 32×32 control has 1024 pixels and needs 922
  // matches, since 922×10 = 9220 ≥ 9216.
  return matches * 10 >= shown.size() * 9;
}

}  // namespace

std::vector<COLORREF> ScreenColors(const RECT& rect) {
  const std::vector<std::uint32_t> pixels = ScreenPixels(rect);
  std::vector<COLORREF> colors;
  colors.reserve(pixels.size());
  // Swaps red and blue back: pixel 0x00112233, with red 0x11, becomes COLORREF 0x00332211.
  for (std::uint32_t pixel : pixels) colors.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
  return colors;
}

void SaveScreenshot(HWND window, const std::wstring& name) {
  const std::wstring& folder = TestSettings().shotsFolder;
  // Without --shots it returns before reading the screen.
  if (folder.empty()) return;
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // A failed ASSERT_TRUE returns from this void function at once, so no file is written.
  ASSERT_TRUE(width > 0 && height > 0) << "no window to take a screenshot of";
  const std::vector<std::uint32_t> pixels = ScreenPixels(rect);

  // A 24-bit BMP file: rows bottom-up, each padded to four bytes.
  const DWORD rowSize = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(rowSize) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Screen row y goes to buffer row height-1-y, because a positive-height BMP stores the bottom
    // row first.
    std::uint8_t* row = &rows[static_cast<std::size_t>(height - 1 - y) * rowSize];
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
      row[3 * x] = pixel & 0xFF;  // blue, green, red
      row[3 * x + 1] = (pixel >> 8) & 0xFF;
      row[3 * x + 2] = (pixel >> 16) & 0xFF;
    }
  }
  BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  info.biSizeImage = static_cast<DWORD>(rows.size());
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;  // "BM"
  // Pixel data starts right after the file header and info header, and the file size adds the
  // padded rows.
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = header.bfOffBits + info.biSizeImage;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
  bytes.append(rows.begin(), rows.end());
  // WriteTestFile makes the shots folder if it is missing.
  EXPECT_TRUE(WriteTestFile(folder + L"\\" + name + L".bmp", bytes)) << "cannot save the screenshot";
}

Settings& TestSettings() {
  // A function-local static, so ParseSettings and every test share one instance that exists on
  // first use.
  static Settings settings;
  return settings;
}

void ParseSettings(int argc, wchar_t** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring argument = argv[i];
    // rfind(prefix, 0) only tests position 0, so it is a prefix check. The substr offsets 10, 6
    // and 8 are the prefix lengths. Other arguments are ignored.
    if (argument.rfind(L"--velmora=", 0) == 0) TestSettings().velmoraExe = WindowsPath(argument.substr(10));
    if (argument.rfind(L"--dpi=", 0) == 0) TestSettings().dpi = std::stoi(argument.substr(6));
    if (argument.rfind(L"--shots=", 0) == 0) TestSettings().shotsFolder = WindowsPath(argument.substr(8));
  }
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  // done is tested before any sleep, so a condition that already holds returns at once. After the
  // deadline passes during a sleep, done is still tried once more before false.
  while (!done()) {
    if (GetTickCount64() > end) return false;
    Sleep(20);
  }
  return true;
}

std::optional<std::uint32_t> NumberBetween(const AnsiText& text, const AnsiText& head, const AnsiText& tail) {
  // Needs at least one character between head and tail, with both matching exactly at the ends.
  // "found 42 folders" with head "found " and tail " folders" gives 42.
  if (text.size() <= head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
      text.compare(text.size() - tail.size(), tail.size(), tail) != 0) {
    return std::nullopt;
  }
  const AnsiText digits = text.substr(head.size(), text.size() - head.size() - tail.size());
  // Only ASCII digits pass, so a sign, space or thousands separator gives none.
  if (digits.find_first_not_of("0123456789") != AnsiText::npos) return std::nullopt;
  return static_cast<std::uint32_t>(std::stoul(digits));
}

std::wstring WindowText(HWND window) {
  // Room for 1023 characters plus terminator. The buffer starts empty, so a timed-out or failed
  // send yields "".
  wchar_t text[1024] = L"";
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, kMessageWaitMs,
                      nullptr);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, 256);
  return name;
}

std::wstring Velmora::NewProgramFolder(const std::wstring& name) {
  // Builds "P:\<name>". An existing folder is reused, since a failed CreateDirectoryW is ignored.
  const std::wstring folder = std::wstring{static_cast<wchar_t>(kProgramDrive)} + L":\\" + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::unique_ptr<Velmora> Velmora::Start(const std::wstring& folder) {
  // CreateDirectoryW makes only this last level, so the parent must already exist.
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring exe = folder + L"\\Velmora.exe";
  // FALSE lets the copy overwrite an earlier Velmora.exe in the same folder.
  if (!CopyFileW(TestSettings().velmoraExe.c_str(), exe.c_str(), FALSE)) {
    ADD_FAILURE() << "cannot copy Velmora.exe from the path given with --velmora (error " << GetLastError() << ")";
    return nullptr;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  // Quoted so a path with spaces stays one argument. It is kept in a mutable string because
  // CreateProcessW may write to its command-line buffer.
  std::wstring commandLine = L"\"" + exe + L"\"";
  // Started from another folder: the program must make its own current.
  // Wine's process start has failed at once on a loaded machine, with the
  // same copy starting fine a moment later: a start is tried three times,
  // and every failure is printed.
  bool started = false;
  for (int attempt = 1; attempt <= 3 && !started; ++attempt) {
    // The current directory is C:\, not the program's folder.
    started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, L"C:\\",
                             &startup, &info) != FALSE;
    if (!started) {
      const DWORD error = GetLastError();
      std::fprintf(stderr, "start %d of %s failed (error %lu)\n", attempt, Cp936FromWide(exe.c_str()).c_str(),
                   error);
      Sleep(500);
    }
  }
  if (!started) {
    ADD_FAILURE() << "cannot start " << Cp936FromWide(exe.c_str());
    return nullptr;
  }
  std::unique_ptr<Velmora> velmora(new Velmora);
  velmora->process_ = ProcessHandles(info);
  velmora->processId_ = info.dwProcessId;
  velmora->threadId_ = info.dwThreadId;
  // Input idle alone does not show the window is visible, so the main window is then polled for,
  // and each lookup is stored in window_.
  WaitForInputIdle(info.hProcess, kMessageWaitMs);
  if (!WaitUntil([&] { return (velmora->window_ = TopWindowOf(info.dwProcessId, false)) != nullptr; })) {
    ADD_FAILURE() << "Velmora's window did not show";
    return nullptr;
  }
  // Lets the window finish its start-up messages before the first query.
  velmora->Settle();
  return velmora;
}

Velmora::~Velmora() {
  if (Running()) {
    // A process still running is killed with exit code 1 and waited for, so it is gone before its
    // handles close.
    TerminateProcess(process_.process.get(), 1);
    WaitForSingleObject(process_.process.get(), kMessageWaitMs);
  }
}

// GetDlgItem finds only direct children of the main window that carry the table's id.
HWND Velmora::Handle(Control control) const { return GetDlgItem(window_, ControlIdOf(control)); }

AnsiText Velmora::Caption(Control control) const { return Cp936FromWide(WindowText(Handle(control)).c_str()); }

RECT Velmora::ClientRect(Control control) const {
  RECT rect{};
  GetWindowRect(Handle(control), &rect);
  // Treats the rectangle as two POINTs and maps both corners from screen to client coordinates of
  // the main window.
  MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT Velmora::ScreenRect(Control control) const {
  RECT rect{};
  GetWindowRect(Handle(control), &rect);
  return rect;
}

bool Velmora::Ticked(Control control) const {
  DWORD_PTR state = 0;
  SendMessageTimeoutW(Handle(control), BM_GETCHECK, 0, 0, SMTO_BLOCK, kMessageWaitMs, &state);
  // state stays 0 when the send times out, so an unresponsive or indeterminate box reads as not
  // ticked.
  return state == BST_CHECKED;
}

HWND Velmora::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // GetFocus only reports the calling thread's focus, so the program's GUI thread is asked
  // directly. A failed call gives null.
  return GetGUIThreadInfo(threadId_, &info) ? info.hwndFocus : nullptr;
}

std::optional<Control> Velmora::FocusedControl() const {
  const HWND focus = Focus();
  // Checks every control in the table. A focus elsewhere, or none, gives nullopt.
  for (const ControlSpec& row : kControlTable) {
    if (Handle(row.id) == focus) return row.id;
  }
  return std::nullopt;
}

std::vector<std::wstring> Velmora::DriveItems() const {
  const HWND chooser = Handle(Control::驱动器框2);
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(chooser, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(chooser, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    // CB_GETLBTEXTLEN returns CB_ERR, a negative value, for a bad index, and that item is skipped.
    if (length < 0) continue;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(chooser, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    // The extra character held the terminator CB_GETLBTEXT writes. Trimming it leaves exactly the
    // item text.
    text.resize(static_cast<std::size_t>(length));
    items.push_back(text);
  }
  return items;
}

int Velmora::SelectedDriveIndex() const {
  // CB_ERR (-1) when nothing is selected.
  return static_cast<int>(SendMessageW(Handle(Control::驱动器框2), CB_GETCURSEL, 0, 0));
}

bool Velmora::DriveListOpen() const {
  return SendMessageW(Handle(Control::驱动器框2), CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

RECT Velmora::DriveListRect() const {
  struct Search {
    DWORD processId;
    RECT rect;
  } search{processId_, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        // A dropped combo list is its own top-level window of class "ComboLBox". The first visible
        // one of the process is taken, and with none the rectangle stays zeroed.
        if (processId != s.processId || !IsWindowVisible(window) || ClassOf(window) != L"ComboLBox") return TRUE;
        GetWindowRect(window, &s.rect);
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.rect;
}

void Velmora::OpenDriveList() {
  // Posted, so the harness never blocks on the program's thread. The wait then polls
  // CB_GETDROPPEDSTATE.
  PostMessageW(Handle(Control::驱动器框2), CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_TRUE(WaitUntil([&] { return DriveListOpen(); })) << "the drive list did not open";
}

HWND Velmora::SelectDrive(char letter) {
  const std::vector<std::wstring> items = DriveItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Matches on the first two characters, letter and colon. The letter's case must match the
    // item's.
    if (items[i].size() >= 2 && items[i][0] == static_cast<wchar_t>(letter) && items[i][1] == L':') {
      const HWND chooser = Handle(Control::驱动器框2);
      // CB_SETCURSEL does not notify the parent, which is why the callers deliver CBN_SELENDOK
      // themselves.
      SendMessageW(chooser, CB_SETCURSEL, i, 0);
      return chooser;
    }
  }
  ADD_FAILURE() << "no drive " << letter << ": in the drive list";
  return nullptr;
}

void Velmora::ChooseDrive(char letter) {
  if (const HWND chooser = SelectDrive(letter)) {
    // Posted, so this returns before the program starts handling the choice.
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(ControlIdOf(Control::驱动器框2), CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(chooser));
  }
}

bool Velmora::ChooseDriveAndWait(char letter, DWORD timeoutMs) {
  const HWND chooser = SelectDrive(letter);
  DWORD_PTR result = 0;
  // SMTO_NORMAL lets the harness keep going while it waits. A zero return means timeout or
  // failure, and the handler's result is ignored.
  return chooser != nullptr &&
         SendMessageTimeoutW(window_, WM_COMMAND, MAKEWPARAM(ControlIdOf(Control::驱动器框2), CBN_SELENDOK),
                             reinterpret_cast<LPARAM>(chooser), SMTO_NORMAL, timeoutMs, &result) != 0;
}

void Velmora::Click(Control control) { PostMessageW(Handle(control), BM_CLICK, 0, 0); }

void Velmora::PressKey(WORD key, bool shift) {
  // SendInput goes to whichever window is in front, so this one must be foreground first. A failed
  // wait is recorded, but the keys are still sent.
  SetForegroundWindow(window_);
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; })) << "cannot bring the window forward";
  std::vector<INPUT> inputs;
  const auto add = [&](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  // Shift goes down before the key and comes up after it, so the key is seen as shifted.
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Velmora::Settle() const {
  // WM_NULL does nothing. The send returns only once the window's thread retrieves and handles it,
  // which it cannot do while busy in an earlier handler.
  SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_BLOCK, kMessageWaitMs, nullptr);
}

std::optional<MessageBoxSeen> Velmora::WaitForMessageBox(DWORD timeoutMs) const {
  HWND box = nullptr;
  // Polls for a visible dialog-class window of the process until one appears or the timeout
  // passes.
  if (!WaitUntil([&] { return (box = TopWindowOf(processId_, true)) != nullptr; }, timeoutMs)) return std::nullopt;
  MessageBoxSeen seen;
  seen.box = box;
  seen.title = WindowText(box);
  for (HWND child : ChildrenOf(box)) {
    if (ClassOf(child) != L"Static") continue;
    // The Static with SS_ICON style is the icon. Of the others, the first that yields non-empty
    // text becomes the message.
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      seen.iconControl = child;
    } else if (seen.text.empty()) {
      seen.text = WindowText(child);
    }
  }
  return seen;
}

bool ShowsIcon(const MessageBoxSeen& box, LPCWSTR id, DWORD timeoutMs) {
  // A box without an icon control fails at once, without waiting.
  if (box.iconControl == nullptr) return false;
  // A busy machine may paint the icon a while after the box shows.
  return WaitUntil(
      [&] {
        // Each try first lets the box handle its pending messages, then compares pixels again.
        SendMessageTimeoutW(box.box, WM_NULL, 0, 0, SMTO_BLOCK, kMessageWaitMs, nullptr);
        return LooksLikeIcon(box.iconControl, id);
      },
      timeoutMs);
}

// IDOK is the message box's OK button. The click is posted, so the caller returns at once.
void Velmora::Dismiss(const MessageBoxSeen& box) { PostMessageW(GetDlgItem(box.box, IDOK), BM_CLICK, 0, 0); }

bool Velmora::Running() const {
  // A zero-timeout wait returns WAIT_TIMEOUT only while the process is still running. Without a
  // handle, the process counts as stopped.
  return process_.process && WaitForSingleObject(process_.process.get(), 0) == WAIT_TIMEOUT;
}

// Posted, so a close handler that shows a box does not hold the caller.
void Velmora::Close() { PostMessageW(window_, WM_CLOSE, 0, 0); }

std::optional<DWORD> Velmora::WaitForExit(DWORD timeoutMs) {
  // Only WAIT_OBJECT_0 counts as an exit. A timeout or failed wait gives nullopt.
  if (WaitForSingleObject(process_.process.get(), timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_.process.get(), &code);
  return code;
}

}  // namespace velmora::window_test
