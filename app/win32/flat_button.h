#pragma once

#include "platform/win32/windows_include.h"

namespace velmora {

// The flat push button: an owner-drawn button without a border at rest, a
// raised one-pixel edge while the mouse is over it and a sunken one while
// pressed.

// Makes `button` (BS_OWNERDRAW) track the mouse; `hovered` must outlive it.
void TrackFlatButtonHover(HWND button, bool* hovered);
// Paints it for WM_DRAWITEM.
void DrawFlatButton(const DRAWITEMSTRUCT& item, bool hovered);

}  // namespace velmora
