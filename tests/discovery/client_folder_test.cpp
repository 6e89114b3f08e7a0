#include "discovery/client_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

struct RootCase {
  AnsiText path;
  std::optional<AnsiText> root;  // nullopt: the path gives no root
};

// 乗 is 81 5C: its second byte looks like "\". 你 is C4 E3.
TEST(InstallRootOf, TheTextInFrontOfTheFirstFolderNamedExactlyLeagueClient) {
  const RootCase cases[] = {
      {"D:\\Games\\LOL\\LeagueClient\\system.yaml", "D:\\Games\\LOL"},
      {"D:\\LeagueClient\\x\\LeagueClient\\system.yaml", "D:"},
      {"D:\\LeagueClient\\system.yaml", "D:"},
      {"D:\\英雄联盟\\LeagueClient\\system.yaml", "D:\\英雄联盟"},
      // A copy Explorer made, and a longer name: not the client's folder.
      {"D:\\Games\\LeagueClient - 副本\\system.yaml", std::nullopt},
      {"E:\\Tools\\MyLeagueClient\\system.yaml", std::nullopt},
      {"D:\\LeagueClients\\system.yaml", std::nullopt},
      // Both meanings in one path: the folder whose name only begins with
      // LeagueClient is passed over.
      {"D:\\LeagueClient备份\\英雄联盟\\LeagueClient\\system.yaml", "D:\\LeagueClient备份\\英雄联盟"},
      {"D:\\MyLeagueClient\\LeagueClient - 副本\\LeagueClient\\system.yaml",
       "D:\\MyLeagueClient\\LeagueClient - 副本"},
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
      {"", std::nullopt},
  };
  for (const RootCase& c : cases) EXPECT_EQ(InstallRootOf(c.path), c.root) << c.path;
}

}  // namespace
}  // namespace velmora
