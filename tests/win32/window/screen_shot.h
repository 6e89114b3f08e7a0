#pragma once

#include "platform/win32/windows_include.h"

#include <string>

namespace velmora::window_test {

// Saves what the screen shows in `rect` as a 24-bit BMP file, for a person
// to look at; false when it cannot be written.
bool SaveScreenShot(const RECT& rect, const std::wstring& file);

}  // namespace velmora::window_test
