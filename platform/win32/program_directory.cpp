#include <string>

#include "platform/text_search.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows_ops.h"
#include "platform/win32/windows_include.h"

namespace velmora {

AnsiText ProgramDirectory() {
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
  // A path with no code page 936 form gives no directory, as an unreadable
  // one does: a best-fit text would name another folder. Start-up then leaves
  // the current directory as it found it.
  const AnsiText file = Cp936FromWide(path.data(), path.size());
  std::size_t cut = AnsiText::npos;
  for (std::size_t pos = 0; pos < file.size(); pos += CharLength(file, pos)) {
    if (file[pos] == '\\') cut = pos;
  }
  return cut == AnsiText::npos ? AnsiText() : file.substr(0, cut);
}

}  // namespace velmora
