/*
 * Converts between code page 936 and UTF-16 with the Windows API, asking for the output length
 * with a first call and filling a buffer of that size with a second.
 */
#include <windows.h>

#include "platform/codepage936.h"

namespace velmora {

namespace {
constexpr UINT kCodePage936 = 936;
}

std::u16string Cp936ToUtf16(const AnsiText& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(kCodePage936, 0, text.data(), size, nullptr, 0);
  // A length of zero or less means the conversion failed, and the result is then empty.
  if (length <= 0) return {};
  std::u16string wide(static_cast<std::size_t>(length), u'\0');
  // wchar_t is 16 bits on Windows, so the u16string's buffer is passed directly.
  MultiByteToWideChar(kCodePage936, 0, text.data(), size, reinterpret_cast<wchar_t*>(wide.data()), length);
  return wide;
}

AnsiText Utf16ToCp936(const std::u16string& text) {
  if (text.empty()) return {};
  const wchar_t* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(kCodePage936, 0, wide, size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  AnsiText bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kCodePage936, 0, wide, size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace velmora
