#pragma once

#include "platform/win32/windows_include.h"

#include <string>

namespace velmora::window_test {

// Saves what the screen shows in `rect` as a 24-bit BMP file, for a person
// to look at; false when it cannot be written.
bool SaveScreenShot(const RECT& rect, const std::wstring& file);

// Where screenshots go (a Windows path, from --shots=); empty for none.
std::wstring& ShotsFolder();

}  // namespace velmora::window_test
