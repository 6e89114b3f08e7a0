#include "discovery/client_folder.h"

#include "core/texts.h"
#include "platform/text_search.h"

namespace velmora {

std::optional<AnsiText> InstallRootOf(WindowsOps& ops, const AnsiText& path) {
  // The last two "\" of the path stand in front of the folder holding the
  // file and in front of the file's own name; the first one ends the drive.
  std::size_t firstSeparator = AnsiText::npos;
  std::size_t folderStart = AnsiText::npos;
  std::size_t nameStart = AnsiText::npos;
  for (std::size_t pos = 0; pos < path.size(); pos += CharLength(path, pos)) {
    if (CharLength(path, pos) != 1 || path[pos] != '\\') continue;
    if (firstSeparator == AnsiText::npos) firstSeparator = pos;
    folderStart = nameStart;
    nameStart = pos;
  }
  if (folderStart == AnsiText::npos || folderStart == 0) return std::nullopt;
  if (!IsClientFolderName(path.substr(folderStart + 1, nameStart - folderStart - 1))) return std::nullopt;
  AnsiText root = path.substr(0, folderStart);
  if (folderStart == firstSeparator) {
    // The client's folder at a drive's root.
    if (!IsExistingFile(ops, root + kGameSettingsSuffix)) return std::nullopt;
  }
  return root;
}

}  // namespace velmora
