/*
 * Converts the control table's 96-DPI numbers into device pixels and answers the window's lookups:
 * a control's rectangle, the centred window, the control behind a Windows id and the next tab
 * stop. Each number is scaled on its own, so a control's x and width each round separately.
 */
#include "app/window_layout.h"

#include <algorithm>
#include <cstdint>

namespace velmora {

int ScaleToDpi(int value, int dpi) {
  // MulDiv rounds half away from zero.
  const std::int64_t product = static_cast<std::int64_t>(value) * dpi;
  const std::int64_t half = kDefaultDpi / 2;
  // Integer division truncates toward zero, so adding or subtracting half rounds away from it. For
  // example, 5 at 144 DPI gives 720, and (720+48)/96 = 8; -5 gives (-720-48)/96 = -8.
  const std::int64_t rounded = product >= 0 ? (product + half) / kDefaultDpi : (product - half) / kDefaultDpi;
  return static_cast<int>(rounded);
}

PixelRect ControlRect(Control control, int dpi) {
  const ControlSpec& row = SpecOf(control);
  int x = row.x;
  int y = row.y;
  if (row.parent) {
    x += SpecOf(*row.parent).x;
    y += SpecOf(*row.parent).y;
  }
  int height = row.height;
  if (row.kind == ControlKind::kDriveChooser) height = std::max(height, kDriveChooserMinHeight);
  return {ScaleToDpi(x, dpi), ScaleToDpi(y, dpi), ScaleToDpi(row.width, dpi), ScaleToDpi(height, dpi)};
}

PixelRect CentredWindowRect(int screenWidth, int screenHeight, int dpi) {
  const int width = ScaleToDpi(kWindowWidth, dpi);
  const int height = ScaleToDpi(kWindowHeight, dpi);
  return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

std::optional<Control> ControlFromId(int id) {
  const int index = id - kFirstControlId;
  if (index < 0 || index >= kControlCount) return std::nullopt;
  return static_cast<Control>(index);
}

Control NextTabStop(std::optional<Control> focused, bool backwards) {
  const auto count = static_cast<std::ptrdiff_t>(kTabOrder.size());
  const auto found = focused ? std::find(kTabOrder.begin(), kTabOrder.end(), *focused) : kTabOrder.end();
  if (found == kTabOrder.end()) return backwards ? kTabOrder.back() : kTabOrder.front();
  const std::ptrdiff_t index = found - kTabOrder.begin();
  // Going backwards adds count-1 rather than subtracting 1, which keeps the sum non-negative for
  // %. With five stops, backwards from index 0 gives 4.
  const std::ptrdiff_t next = (index + (backwards ? count - 1 : 1)) % count;
  return kTabOrder[static_cast<std::size_t>(next)];
}

}  // namespace velmora
