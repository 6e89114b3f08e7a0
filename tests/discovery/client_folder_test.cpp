#include "discovery/client_folder.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/fake_windows.h"

namespace velmora {
namespace {

struct RootCase {
  AnsiText path;
  std::optional<AnsiText> root;  // nullopt: the path gives no root
};

// 乗 is 81 5C: its second byte looks like "\". 你 is C4 E3.
TEST(InstallRootOf, TheFolderHoldingTheLeagueClientFolderThatHoldsTheFile) {
  FakeWindows windows;
  const RootCase cases[] = {
      {"D:\\Games\\LOL\\LeagueClient\\system.yaml", "D:\\Games\\LOL"},
      {"D:\\英雄联盟\\LeagueClient\\system.yaml", "D:\\英雄联盟"},
      // The client folder that holds the file counts, not the first one on
      // the path.
      {"D:\\LeagueClient\\x\\LeagueClient\\system.yaml", "D:\\LeagueClient\\x"},
      {"D:\\LeagueClient\\英雄联盟\\LeagueClient\\system.yaml", "D:\\LeagueClient\\英雄联盟"},
      // Not directly in the client's folder.
      {"D:\\英雄联盟\\LeagueClient\\Config\\system.yaml", std::nullopt},
      // A copy Explorer made, and a longer name: not the client's folder.
      {"D:\\Games\\LeagueClient - 副本\\system.yaml", std::nullopt},
      {"E:\\Tools\\MyLeagueClient\\system.yaml", std::nullopt},
      {"D:\\LeagueClients\\system.yaml", std::nullopt},
      {"D:\\LeagueClient备份\\英雄联盟\\LeagueClient\\system.yaml", "D:\\LeagueClient备份\\英雄联盟"},
      {"D:\\MyLeagueClient\\LeagueClient - 副本\\LeagueClient\\system.yaml", "D:\\MyLeagueClient\\LeagueClient - 副本"},
      {"D:\\Game\\leagueclient\\system.yaml", std::nullopt},
      {"D:\\Game\\LEAGUECLIENT\\system.yaml", std::nullopt},
      // The last part is the file's own name, not a folder.
      {"D:\\Games\\LeagueClient", std::nullopt},
      // A 0x5C second byte in front of the folder is no separator.
      {"D:\\乗LeagueClient\\system.yaml", std::nullopt},
      {"D:\\乗\\LeagueClient\\system.yaml", "D:\\乗"},
      {"D:\\游戏乗\\LeagueClient\\system.yaml", "D:\\游戏乗"},
      {"D:\\你\\LeagueClient\\system.yaml", "D:\\你"},
      {"LeagueClient\\system.yaml", std::nullopt},
      {"\\LeagueClient\\system.yaml", std::nullopt},
      {"", std::nullopt},
  };
  for (const RootCase& c : cases) EXPECT_EQ(InstallRootOf(windows, c.path), c.root) << c.path;
}

// A client folder at a drive's root gives the drive's root only when the
// whole install is there, the game's own settings file included.
TEST(InstallRootOf, ADriveRootOnlyWithTheGamesSettingsFile) {
  struct DriveRootCase {
    const char* name;
    char drive;
    const char* file;       // made besides LeagueClient\system.yaml
    const char* directory;  // made besides it
    std::optional<AnsiText> root;
  };
  const DriveRootCase cases[] = {
      {"the whole install at the root", 'E', "E:\\Game\\Config\\game.cfg", nullptr, "E:"},
      {"its names in another letter case", 'G', "G:\\GAME\\config\\Game.CFG", nullptr, "G:"},
      {"a stray copy of the client folder alone", 'D', nullptr, nullptr, std::nullopt},
      {"an empty Game folder", 'F', nullptr, "F:\\Game", std::nullopt},
      {"a folder named game.cfg", 'H', nullptr, "H:\\Game\\Config\\game.cfg", std::nullopt},
      {"the settings file one level down", 'I', "I:\\x\\Game\\Config\\game.cfg", nullptr, std::nullopt},
  };
  for (const DriveRootCase& c : cases) {
    FakeWindows windows;
    const AnsiText drive = AnsiText(1, c.drive) + ":";
    windows.AddFile(drive + "\\LeagueClient\\system.yaml");
    if (c.file) windows.AddFile(c.file);
    if (c.directory) windows.AddDirectory(c.directory);
    EXPECT_EQ(InstallRootOf(windows, drive + "\\LeagueClient\\system.yaml"), c.root) << c.name;
  }
}

}  // namespace
}  // namespace velmora
