#include "platform/win32/wide_text.h"

#include <cwchar>

#include "platform/win32/windows_include.h"

namespace velmora {

namespace {
constexpr UINT kCodePage936 = 936;
}

std::wstring WideFrom936(const AnsiText& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(kCodePage936, 0, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kCodePage936, 0, text.data(), size, wide.data(), length);
  return wide;
}

bool AssignCp936FromWide(const wchar_t* text, std::size_t length, AnsiText& out) {
  // Most names a search meets are ASCII, which code page 936 keeps as it is.
  out.resize(length);
  std::size_t ascii = 0;
  while (ascii < length && text[ascii] < 0x80) {
    out[ascii] = static_cast<char>(text[ascii]);
    ++ascii;
  }
  if (ascii == length) return true;
  // A UTF-16 unit becomes at most two bytes of code page 936, so one call
  // into a buffer of twice the length is enough. Without WC_NO_BEST_FIT_CHARS
  // Windows maps "À" onto "à" and reports nothing; with it such a character
  // becomes the default character and the flag says so, while a "?" that was
  // in the text all along leaves the flag clear.
  out.resize(length * 2);
  BOOL usedDefault = FALSE;
  const int written = WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, text, static_cast<int>(length),
                                          out.data(), static_cast<int>(out.size()), nullptr, &usedDefault);
  if (written <= 0 || usedDefault) {
    out.clear();
    return false;
  }
  out.resize(static_cast<std::size_t>(written));
  return true;
}

AnsiText Cp936FromWide(const wchar_t* text, std::size_t length) {
  AnsiText out;
  AssignCp936FromWide(text, length, out);
  return out;
}

AnsiText Cp936FromWide(const wchar_t* text) { return Cp936FromWide(text, std::wcslen(text)); }

}  // namespace velmora
