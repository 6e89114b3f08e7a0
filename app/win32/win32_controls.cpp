#include "app/win32/win32_controls.h"

#include "app/control_table.h"
#include "platform/win32/wide_text.h"

namespace velmora {

void Win32Controls::Attach(Control control, HWND handle) {
  const ControlSpec& row = SpecOf(control);
  At(control).handle = handle;
  At(control).color = row.textColor;
  // A drop-down list has no caption of its own.
  if (row.kind != ControlKind::kDriveChooser) SetCaption(control, row.caption);
  if (row.kind == ControlKind::kCheckBox || row.kind == ControlKind::kRadioButton) {
    SetTicked(control, row.initiallyTicked);
  }
}

std::optional<Control> Win32Controls::ControlOf(HWND handle) const {
  if (handle == nullptr) return std::nullopt;
  for (const ControlSpec& row : kControlTable) {
    if (At(row.id).handle == handle) return row.id;
  }
  return std::nullopt;
}

AnsiText Win32Controls::Caption(Control control) const { return At(control).caption; }

void Win32Controls::SetCaption(Control control, const AnsiText& text) {
  At(control).caption = text;
  SetWindowTextW(At(control).handle, WideFrom936(text).c_str());
}

ColorRef Win32Controls::TextColor(Control control) const { return At(control).color; }

void Win32Controls::SetTextColor(Control control, ColorRef color) {
  At(control).color = color;
  // WM_CTLCOLORSTATIC hands the colour out when the control paints again.
  InvalidateRect(At(control).handle, nullptr, TRUE);
}

bool Win32Controls::Ticked(Control control) const {
  return SendMessageW(At(control).handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Controls::SetTicked(Control control, bool ticked) {
  // BM_SETCHECK leaves the other radio buttons as they are; a click would
  // clear them, and so does ticking one here.
  if (ticked) {
    for (Control other : OtherRadioButtonsOf(control)) {
      SendMessageW(At(other).handle, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
  SendMessageW(At(control).handle, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

AnsiText Win32Controls::Drive() const {
  const HWND chooser = At(Control::驱动器框2).handle;
  const LRESULT index = SendMessageW(chooser, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return {};
  // Each item carries its drive letter.
  return AnsiText(1, static_cast<char>(SendMessageW(chooser, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)));
}

void Win32Controls::SetBusy(bool busy) {
  busy_ = busy;
  // The window picks the cursor on WM_SETCURSOR, at the pointer's next move;
  // show the change at once where the pointer already is.
  POINT pointer;
  if (window_ == nullptr || !GetCursorPos(&pointer)) return;
  const HWND under = WindowFromPoint(pointer);
  if (under == window_ || IsChild(window_, under)) {
    SetCursor(LoadCursorW(nullptr, WideId(busy ? IDC_APPSTARTING : IDC_ARROW)));
  }
}

void Win32Controls::SetInputEnabled(bool enabled) {
  if (window_ == nullptr) return;
  if (!enabled) {
    // A disabled control loses the focus, and keys would then reach no
    // window of ours: the window itself takes it, so that Esc still closes.
    const HWND focus = GetFocus();
    focusBeforeDisabled_ = IsChild(window_, focus) ? focus : nullptr;
    if (GetActiveWindow() == window_) SetFocus(window_);
  }
  for (const ControlSpec& row : kControlTable) {
    if (row.kind == ControlKind::kLabel || row.kind == ControlKind::kGroupBox) continue;
    EnableWindow(At(row.id).handle, enabled ? TRUE : FALSE);
  }
  if (enabled && focusBeforeDisabled_ != nullptr) {
    if (GetFocus() == window_) SetFocus(focusBeforeDisabled_);
    focusBeforeDisabled_ = nullptr;
  }
}

void Win32Controls::ShowMessage(const AnsiText& text, const AnsiText& title) {
  // No owner: task-modal disables every top-level window of this thread.
  MessageBoxW(nullptr, WideFrom936(text).c_str(), WideFrom936(title).c_str(), MB_ICONHAND | MB_TASKMODAL);
}

}  // namespace velmora
