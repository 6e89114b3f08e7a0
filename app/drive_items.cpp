/*
 * Turns a listed drive into its chooser text and maps a path back to the listed drive by its
 * letter. Both sides are upper-cased, so "d:" matches a drive listed as 'D'.
 */
#include "app/drive_items.h"

namespace velmora {

namespace {

const char* NoteOf(DriveKind kind) {
  switch (kind) {
    case DriveKind::kFixed: return " （硬盘）";
    case DriveKind::kRemote: return " （网络驱动器）";
    case DriveKind::kCdRom: return " （光驱）";
    case DriveKind::kRamDisk: return " （内存虚拟驱动器）";
    // Removable drives and unknown kinds get no note.
    case DriveKind::kRemovable:
    case DriveKind::kOther: break;
  }
  return "";
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

AnsiText DriveItemText(const DriveInfo& drive) {
  AnsiText text{UpperAscii(drive.letter), ':'};
  text += NoteOf(drive.kind);
  // Only a fixed disk shows its volume label, and only when the label is non-empty.
  if (drive.kind == DriveKind::kFixed && !drive.volumeLabel.empty()) text += " " + drive.volumeLabel;
  return text;
}

std::optional<std::size_t> DriveIndexOf(const std::vector<DriveInfo>& drives, const AnsiText& directory) {
  // Anything shorter than "X:" or without a colon second, such as "\\server\share", selects no
  // drive.
  if (directory.size() < 2 || directory[1] != ':') return std::nullopt;
  const char letter = UpperAscii(directory[0]);
  for (std::size_t i = 0; i < drives.size(); ++i) {
    if (UpperAscii(drives[i].letter) == letter) return i;
  }
  return std::nullopt;
}

}  // namespace velmora
