#pragma once

#include <string>

#include "platform/ansi_text.h"

namespace velmora {

// Conversions between code page 936 and UTF-16, whatever the system's ANSI
// code page. Empty for empty input; bytes that are not valid code page 936
// become U+FFFD (Windows' own rule under Wine and natively alike may differ,
// so callers never rely on invalid input round-tripping).
std::u16string Cp936ToUtf16(const AnsiText& text);
AnsiText Utf16ToCp936(const std::u16string& text);

}  // namespace velmora
