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

void AssignCp936FromWide(const wchar_t* text, std::size_t length, AnsiText& out) {
  // A UTF-16 unit becomes at most two bytes of code page 936, so one call
  // into a buffer of twice the length is enough.
  out.resize(length * 2);
  if (length == 0) return;
  const int written = WideCharToMultiByte(kCodePage936, 0, text, static_cast<int>(length), out.data(),
                                          static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
}

AnsiText Cp936FromWide(const wchar_t* text, std::size_t length) {
  AnsiText out;
  AssignCp936FromWide(text, length, out);
  return out;
}

AnsiText Cp936FromWide(const wchar_t* text) { return Cp936FromWide(text, std::wcslen(text)); }

}  // namespace velmora
