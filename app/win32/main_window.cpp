#include "app/win32/main_window.h"

#include "platform/win32/windows_include.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <string>
#include <vector>

#include "app/control_table.h"
#include "app/drive_items.h"
#include "app/event_bindings.h"
#include "app/window_layout.h"
#include "app/win32/dpi.h"
#include "app/win32/flat_button.h"
#include "platform/win32/wide_text.h"

namespace velmora {

namespace {

constexpr wchar_t kWindowClass[] = L"VelmoraMainWindow";
// A fixed dialog frame: title bar, system menu and minimise box; no sizing
// border, no maximise box. No WS_CLIPCHILDREN: a group box does not paint
// its inside, the window's own background shows there.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// The control that has the focus when the window opens: choosing the drive
// is the first thing to do.
constexpr Control kFirstFocus = Control::驱动器框2;

struct ControlClass {
  const wchar_t* name;
  DWORD style;
};

ControlClass ClassOf(const ControlSpec& row) {
  // Each control starts a group of its own unless it joins the one before:
  // radio buttons of one group clear each other when clicked.
  const DWORD group = Has(row, kJoinsGroup) ? 0 : WS_GROUP;
  switch (row.kind) {
    case ControlKind::kLabel: {
      // One line, vertically centred.
      DWORD style = (Has(row, kCentred) ? SS_CENTER : SS_LEFT) | SS_CENTERIMAGE;
      if (Has(row, kLiteral)) style |= SS_NOPREFIX;
      return {WC_STATICW, style | group};
    }
    case ControlKind::kDriveChooser:
      return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | group};
    case ControlKind::kGroupBox:
      return {WC_BUTTONW, BS_GROUPBOX | group};
    case ControlKind::kCheckBox:
      return {WC_BUTTONW, BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP | group};
    case ControlKind::kRadioButton:
      return {WC_BUTTONW, BS_AUTORADIOBUTTON | BS_MULTILINE | WS_TABSTOP | group};
    case ControlKind::kPushButton:
      return {WC_BUTTONW, BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP | group};
    case ControlKind::kFlatButton:
      return {WC_BUTTONW, BS_OWNERDRAW | WS_TABSTOP | group};
  }
  return {WC_STATICW, 0};
}

// Themed (common controls 6) buttons draw their captions in the theme's
// colour and never ask WM_CTLCOLORSTATIC, so the blue group captions and a
// radio caption turned red would show black. These controls are taken out
// of the theme: an empty name list (L" "; under Wine L"" left the theme on)
// matches no theme class. The check boxes go with the radio buttons, so the
// boxes of both groups look alike; push buttons and the drive list keep it.
bool TakenOutOfTheTheme(ControlKind kind) {
  return kind == ControlKind::kGroupBox || kind == ControlKind::kCheckBox || kind == ControlKind::kRadioButton;
}

void Place(HWND window, const PixelRect& rect) {
  SetWindowPos(window, nullptr, rect.x, rect.y, rect.width, rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void LoadIconForDpi(HWND window, HINSTANCE instance, WPARAM which, int widthMetric, int heightMetric, UINT dpi) {
  // Shared icons stay loaded as long as the program runs; nothing to free.
  const HANDLE icon = LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON, SystemMetricForDpi(widthMetric, dpi),
                                 SystemMetricForDpi(heightMetric, dpi), LR_SHARED);
  if (icon != nullptr) SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

}  // namespace

MainWindow::MainWindow(AppState& state, WindowsOps& ops) : app_{state, controls_, ops} {}

bool MainWindow::Open(HINSTANCE instance, int showCommand) {
  instance_ = instance;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &MainWindow::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, WideId(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  // Created on the primary screen at the system's DPI, then laid out for
  // the DPI of the monitor it landed on.
  const PixelRect rect = CentredWindowRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                           static_cast<int>(SystemDpi()));
  const HWND window = CreateWindowExW(0, kWindowClass, WideFrom936(kWindowCaption).c_str(), kWindowStyle, rect.x,
                                      rect.y, rect.width, rect.height, nullptr, nullptr, instance, this);
  if (window == nullptr) return false;
  controls_.SetWindow(window);
  CreateControls();
  FillDriveChooser();
  ApplyDpi(DpiOfWindow(window), nullptr);
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return true;
}

void MainWindow::CreateControls() {
  for (const ControlSpec& row : kControlTable) {
    const ControlClass controlClass = ClassOf(row);
    const PixelRect rect = ControlRect(row.id, kDefaultDpi);
    const HWND control = CreateWindowExW(
        0, controlClass.name, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | controlClass.style, rect.x, rect.y,
        rect.width, rect.height, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdOf(row.id))),
        instance_, nullptr);
    if (TakenOutOfTheTheme(row.kind)) SetWindowTheme(control, L" ", L" ");
    controls_.Attach(row.id, control);
  }
  TrackFlatButtonHover(controls_.Handle(Control::超级按钮1), &flatButtonHovered_);

  // Stacking. Every control clips its siblings above it, so where two
  // overlap the upper one shows whole. The group boxes go to the bottom,
  // under the controls inside them; a control the table stacks above
  // another goes right above it. Tab does not follow this order: the
  // message loop walks the table's tab order.
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  for (const ControlSpec& row : kControlTable) {
    if (row.kind == ControlKind::kGroupBox) SetWindowPos(controls_.Handle(row.id), HWND_BOTTOM, 0, 0, 0, 0, keep);
  }
  for (const ControlSpec& row : kControlTable) {
    if (!row.stackedAbove) continue;
    const HWND aboveBoth = GetWindow(controls_.Handle(*row.stackedAbove), GW_HWNDPREV);
    SetWindowPos(controls_.Handle(row.id), aboveBoth != nullptr ? aboveBoth : HWND_TOP, 0, 0, 0, 0, keep);
  }

  COMBOBOXINFO chooser{};
  chooser.cbSize = sizeof(chooser);
  if (GetComboBoxInfo(controls_.Handle(Control::驱动器框2), &chooser)) driveList_ = chooser.hwndList;
}

void MainWindow::FillDriveChooser() {
  const HWND chooser = controls_.Handle(Control::驱动器框2);
  const std::vector<DriveInfo> drives = app_.ops.ListDrives();
  for (const DriveInfo& drive : drives) {
    const LRESULT index = SendMessageW(chooser, CB_ADDSTRING, 0,
                                       reinterpret_cast<LPARAM>(WideFrom936(DriveItemText(drive)).c_str()));
    if (index >= 0) SendMessageW(chooser, CB_SETITEMDATA, static_cast<WPARAM>(index), drive.letter);
  }
  // Start-up has made the program's own directory the current one.
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring current(size, L'\0');
  const DWORD length = GetCurrentDirectoryW(size, current.data());
  if (length == 0 || length >= size) return;
  // Only the drive letter counts, and it converts whatever the rest holds.
  if (const auto index = DriveIndexOf(drives, Cp936FromWide(current.c_str(), length < 2 ? length : 2))) {
    SendMessageW(chooser, CB_SETCURSEL, *index, 0);
  }
}

void MainWindow::ApplyDpi(UINT dpi, const RECT* suggestedWindowRect) {
  SetFontForDpi(dpi);
  SetIconsForDpi(dpi);
  if (suggestedWindowRect != nullptr) {
    const RECT& r = *suggestedWindowRect;
    Place(window_, {r.left, r.top, r.right - r.left, r.bottom - r.top});
  } else {
    Place(window_, CentredWindowRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                     static_cast<int>(dpi)));
  }
  for (const ControlSpec& row : kControlTable) {
    Place(controls_.Handle(row.id), ControlRect(row.id, static_cast<int>(dpi)));
  }
  FitDriveChooser(dpi);
}

void MainWindow::FitDriveChooser(UINT dpi) {
  // The closed box grows with its font: the taller Chinese GUI font would
  // push it past the table's height into 标签3 below. Its selection field
  // is trimmed back to that height, measured again after each try (under
  // Wine the field's reported and set heights differ by its edge).
  const HWND chooser = controls_.Handle(Control::驱动器框2);
  const int limit = ScaleToDpi(SpecOf(Control::驱动器框2).height, static_cast<int>(dpi));
  LRESULT fieldHeight = SendMessageW(chooser, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  for (int tries = 0; tries < 4; ++tries) {
    RECT closed;
    GetWindowRect(chooser, &closed);
    const int excess = (closed.bottom - closed.top) - limit;
    if (excess <= 0 || fieldHeight <= excess) return;
    fieldHeight -= excess;
    SendMessageW(chooser, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight);
  }
}

void MainWindow::SetFontForDpi(UINT dpi) {
  // The stock GUI font is made for the system's DPI; for another DPI the
  // window gets the same font scaled.
  const auto stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const UINT systemDpi = SystemDpi();
  UniqueGdiObject scaled;
  LOGFONTW font;
  if (dpi != systemDpi && GetObjectW(stock, sizeof(font), &font) == sizeof(font)) {
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi));
    scaled.reset(CreateFontIndirectW(&font));
  }
  const HGDIOBJ chosen = scaled ? scaled.get() : stock;
  for (const ControlSpec& row : kControlTable) {
    SendMessageW(controls_.Handle(row.id), WM_SETFONT, reinterpret_cast<WPARAM>(chosen), TRUE);
  }
  // Only now is the previous font no longer in use.
  scaledFont_ = std::move(scaled);
}

void MainWindow::SetIconsForDpi(UINT dpi) {
  LoadIconForDpi(window_, instance_, ICON_BIG, SM_CXICON, SM_CYICON, dpi);
  LoadIconForDpi(window_, instance_, ICON_SMALL, SM_CXSMICON, SM_CYSMICON, dpi);
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      return 0;
    case WM_CTLCOLORSTATIC:
      return OnControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM:
      if (wParam == static_cast<WPARAM>(ControlIdOf(Control::超级按钮1))) {
        DrawFlatButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), flatButtonHovered_);
        return TRUE;
      }
      break;
    case WM_SETCURSOR:
      if (OnSetCursor(lParam)) return TRUE;
      break;
    case WM_ACTIVATE:
      OnActivate(wParam);
      return 0;
    case WM_KEYDOWN:
      // While a click's work runs the window itself has the focus (its
      // controls are greyed), and Esc closes it as at any other time.
      if (wParam == VK_ESCAPE && clicks_.Running()) {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_DPICHANGED:
      ApplyDpi(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      // The work stops as the user closes, before the window is taken down:
      // destroying it can take a while (under Wine, two seconds), and a
      // purge would go on deleting meanwhile.
      StopAllWork();
      break;  // DefWindowProc destroys the window
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_NCDESTROY: {
      const HWND window = window_;
      window_ = nullptr;
      controls_.SetWindow(nullptr);
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      return DefWindowProcW(window, message, wParam, lParam);
    }
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  const auto control = ControlFromId(LOWORD(wParam));
  if (!control || reinterpret_cast<HWND>(lParam) != controls_.Handle(*control)) return;
  const EventBinding* binding = BindingOf(*control);
  if (binding == nullptr) return;
  // The drive chooser fires when a choice ends, also for the drive already
  // shown; a mere change of selection or a list closed without a choice
  // fires nothing. Everything else fires on a click.
  const UINT event = SpecOf(*control).kind == ControlKind::kDriveChooser ? CBN_SELENDOK : BN_CLICKED;
  if (HIWORD(wParam) == event) binding->Run(app_, searches_, clicks_);
}

LRESULT MainWindow::OnControlColor(HDC dc, HWND control) {
  const auto which = controls_.ControlOf(control);
  SetTextColor(dc, which ? controls_.TextColor(*which) : GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetBkMode(dc, OPAQUE);
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

bool MainWindow::OnSetCursor(LPARAM lParam) {
  // Children pass WM_SETCURSOR to their parent first, so this covers them.
  if (!controls_.Busy() || LOWORD(lParam) != HTCLIENT) return false;
  SetCursor(LoadCursorW(nullptr, WideId(IDC_APPSTARTING)));
  return true;
}

void MainWindow::OnActivate(WPARAM wParam) {
  // Like a dialog, the window gives the focus back to the control that had
  // it when the user switched away.
  if (LOWORD(wParam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window_, focus)) focusOnReturn_ = focus;
    return;
  }
  if (HIWORD(wParam) != 0) return;  // minimised
  // The controls are greyed while a click's work runs: the window keeps
  // the focus until they come back.
  if (clicks_.Running()) {
    SetFocus(window_);
    return;
  }
  SetFocus(focusOnReturn_ != nullptr ? focusOnReturn_ : controls_.Handle(kFirstFocus));
}

void MainWindow::StopAllWork() {
  // A search or a click's work still running sees this and stops, and
  // shows nothing more.
  searches_.Close();
  clicks_.Close();
}

void MainWindow::OnDestroy() {
  StopAllWork();  // once more, for a window destroyed without WM_CLOSE
  PostQuitMessage(0);
}

bool MainWindow::HandleKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || window_ == nullptr) return false;
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd) && message.hwnd != driveList_) return false;
  const HWND chooser = controls_.Handle(Control::驱动器框2);
  const bool listOpen = SendMessageW(chooser, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
  switch (message.wParam) {
    case VK_ESCAPE:
      if (listOpen) SendMessageW(chooser, CB_SHOWDROPDOWN, FALSE, 0);
      SendMessageW(window_, WM_CLOSE, 0, 0);
      return true;
    case VK_RETURN:
      // No button is a default button. In the opened drive list Enter still
      // chooses the highlighted drive, as in any list.
      return !listOpen;
    case VK_TAB:
      MoveFocus(GetKeyState(VK_SHIFT) < 0);
      return true;
  }
  return false;
}

void MainWindow::MoveFocus(bool backwards) {
  const Control next = NextTabStop(controls_.ControlOf(GetFocus()), backwards);
  // Focus rectangles show once the keyboard is in use.
  SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  SetFocus(controls_.Handle(next));
}

}  // namespace velmora
