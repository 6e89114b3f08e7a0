#include <string>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows_ops.h"
#include "platform/win32/windows_include.h"

namespace velmora {

std::wstring WideProgramDirectory() {
  // The module path may be longer than MAX_PATH: grow until it fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  // In UTF-16 a backslash is always one: no character hides one.
  const std::size_t cut = path.rfind(L'\\');
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

AnsiText ProgramDirectory() {
  const std::wstring directory = WideProgramDirectory();
  return Cp936FromWide(directory.data(), directory.size());
}

}  // namespace velmora
