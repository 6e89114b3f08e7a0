#include "discovery/client_folder.h"

#include "platform/text_search.h"

namespace velmora {

std::optional<AnsiText> InstallRootOf(const AnsiText& path) {
  // The "\" in front of the part being read; the first part is the drive.
  std::size_t separator = AnsiText::npos;
  for (std::size_t pos = 0; pos < path.size(); pos += CharLength(path, pos)) {
    if (CharLength(path, pos) != 1 || path[pos] != '\\') continue;
    if (separator != AnsiText::npos && IsClientFolderName(path.substr(separator + 1, pos - separator - 1))) {
      return path.substr(0, separator);
    }
    separator = pos;
  }
  return std::nullopt;
}

}  // namespace velmora
