/*
 * Checks how a drive becomes the text of a list item and how a directory path is matched to its
 * drive in a list of drives. The first test traces one drive of each kind; the second checks the
 * exact bytes of one note; the third covers paths on, off and outside the listed drives.
 */
#include <gtest/gtest.h>

#include "app/drive_items.h"

namespace velmora {
namespace {

TEST(DriveItemText, NamesTheKindAndTheLabelOfAFixedDisk) {
  struct Case {
    char letter;
    DriveKind kind;
    const char* label;
    const char* expected;
  };
  // Each kind has its own note, or none for removable and other drives. Only a fixed disk appends
  // its label, and an empty label adds nothing. The lower-case 'j' comes out as "J:".
  const Case cases[] = {
      {'C', DriveKind::kFixed, "", "C: （硬盘）"},
      {'D', DriveKind::kFixed, "游戏盘", "D: （硬盘） 游戏盘"},
      {'E', DriveKind::kCdRom, "DISC", "E: （光驱）"},  // only a fixed disk shows its label
      {'F', DriveKind::kRemote, "", "F: （网络驱动器）"},
      {'G', DriveKind::kRemovable, "USB", "G:"},
      {'H', DriveKind::kRamDisk, "", "H: （内存虚拟驱动器）"},
      {'I', DriveKind::kOther, "", "I:"},
      {'j', DriveKind::kFixed, "", "J: （硬盘）"},
  };
  // The expected text doubles as the failure message, so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(DriveItemText({c.letter, c.kind, c.label}), c.expected) << c.expected;
}

TEST(DriveItemText, NotesAreTheProgramsBytes) {
  // " （硬盘）": a space, then full-width brackets in code page 936.
  EXPECT_EQ(DriveItemText({'C', DriveKind::kFixed, ""}), AnsiText("C: \xA3\xA8\xD3\xB2\xC5\xCC\xA3\xA9"));
}

// Matching ignores the letter's case ("z:" finds 'Z'). A bare "C:" still counts as drive C. A
// letter not in the list, a UNC path, an empty path and an empty list all give nullopt.
TEST(DriveIndexOf, FindsTheDriveOfADirectory) {
  const std::vector<DriveInfo> drives = {
      {'C', DriveKind::kFixed, ""}, {'D', DriveKind::kFixed, ""}, {'Z', DriveKind::kFixed, ""}};
  EXPECT_EQ(DriveIndexOf(drives, "D:\\Tools\\Velmora"), 1u);
  EXPECT_EQ(DriveIndexOf(drives, "z:\\velmora"), 2u);
  EXPECT_EQ(DriveIndexOf(drives, "C:"), 0u);
  EXPECT_EQ(DriveIndexOf(drives, "E:\\Velmora"), std::nullopt);
  EXPECT_EQ(DriveIndexOf(drives, "\\\\server\\share\\Velmora"), std::nullopt);
  EXPECT_EQ(DriveIndexOf(drives, ""), std::nullopt);
  EXPECT_EQ(DriveIndexOf({}, "C:\\"), std::nullopt);
}

}  // namespace
}  // namespace velmora
