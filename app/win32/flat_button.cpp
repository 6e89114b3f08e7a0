/*
 * Adds mouse hover and painting to an owner-drawn button. A subclass keeps a caller-owned bool,
 * passed as subclass data, in step with the pointer. It repaints the button on each change.
 * DrawFlatButton then reads that same bool to choose the face colour and edge.
 */
#include "app/win32/flat_button.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace velmora {

namespace {

// The same id must be used when the subclass is removed.
constexpr UINT_PTR kHoverSubclassId = 1;
// Added to each colour channel and capped at 255. A channel of 200 becomes 232, and 240 becomes
// 255.
constexpr int kHoverLightening = 32;

LRESULT CALLBACK FlatButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) {
  bool& hovered = *reinterpret_cast<bool*>(data);
  switch (message) {
    case WM_MOUSEMOVE:
      // Only the first move after entering sets the flag and asks for one WM_MOUSELEAVE. The leave
      // handler clears the flag, so the next move asks again.
      if (!hovered) {
        hovered = true;
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, button, 0};
        TrackMouseEvent(&track);
        InvalidateRect(button, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      hovered = false;
      InvalidateRect(button, nullptr, FALSE);
      break;
    case WM_LBUTTONDBLCLK:
      // An owner-drawn button turns a quick second click into BN_DOUBLECLICKED
      // alone; like the other push buttons, this one takes it as one more click.
      return DefSubclassProc(button, WM_LBUTTONDOWN, wParam, lParam);
    case WM_NCDESTROY:
      // Removed as the button is destroyed, after which the hovered pointer is no longer read.
      RemoveWindowSubclass(button, FlatButtonProc, kHoverSubclassId);
      break;
  }
  return DefSubclassProc(button, message, wParam, lParam);
}

COLORREF Lightened(COLORREF color) {
  // The channel is promoted to int before the addition, so std::min caps it instead of the byte
  // wrapping.
  const auto up = [](BYTE channel) { return static_cast<BYTE>(std::min(255, channel + kHoverLightening)); };
  return RGB(up(GetRValue(color)), up(GetGValue(color)), up(GetBValue(color)));
}

}  // namespace

void TrackFlatButtonHover(HWND button, bool* hovered) {
  SetWindowSubclass(button, FlatButtonProc, kHoverSubclassId, reinterpret_cast<DWORD_PTR>(hovered));
}

void DrawFlatButton(const DRAWITEMSTRUCT& item, bool hovered) {
  const HDC dc = item.hDC;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  // Greyed while a click's work runs, as the other buttons are.
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  RECT rect = item.rcItem;

  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Hover and press both lighten the face; only the edge tells them apart.
  SetDCBrushColor(dc, hovered || pressed ? Lightened(face) : face);
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  if (pressed) {
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
  } else if (hovered) {
    DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
  }

  const int length = GetWindowTextLengthW(item.hwndItem);
  // One extra character for the terminator GetWindowTextW writes; resize then drops it.
  std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(item.hwndItem, caption.data(), length + 1);
  caption.resize(static_cast<std::size_t>(length));

  const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  InflateRect(&rect, -1, -1);
  if (pressed) OffsetRect(&rect, 1, 1);
  // Word wrap, centred both ways: DrawText centres single lines only, so
  // measure the wrapped block and place it.
  const UINT format = DT_CENTER | DT_WORDBREAK;
  RECT measured = rect;
  DrawTextW(dc, caption.c_str(), length, &measured, format | DT_CALCRECT);
  // A button 24 pixels tall at 96 DPI is 22 after the inset. With a 13-pixel line, spare is 9 and
  // the text moves down by 4.
  const int spare = (rect.bottom - rect.top) - (measured.bottom - measured.top);
  // Text taller than the rect is not shifted and starts at its top.
  if (spare > 0) rect.top += spare / 2;
  DrawTextW(dc, caption.c_str(), length, &rect, format);
  // Restores the DC's font before the DC is handed back.
  SelectObject(dc, oldFont);
}

}  // namespace velmora
