#pragma once

#include <optional>

#include "app/control_table.h"

namespace velmora {

// A rectangle in device pixels.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// The window's numbers are 96-DPI pixels; at another DPI each is scaled on
// its own, rounded like Windows' MulDiv(value, dpi, 96).
constexpr int kDefaultDpi = 96;
int ScaleToDpi(int value, int dpi);

// Where a control sits in the main window's client area. Children of a group
// box are children of the main window, placed at the group's offset; the
// drive chooser is made tall enough for its opened list.
PixelRect ControlRect(Control control, int dpi);

// The window's outer rectangle, centred on a screen of that size with
// integer halving.
PixelRect CentredWindowRect(int screenWidth, int screenHeight, int dpi);

// The control behind a Windows control id, if any.
std::optional<Control> ControlFromId(int id);

// The control Tab (or Shift+Tab) moves the focus to from `focused`; from a
// control outside the tab order, the first (or last) of it.
Control NextTabStop(std::optional<Control> focused, bool backwards);

}  // namespace velmora
