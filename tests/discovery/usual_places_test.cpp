// The look at the usual places before the walk, through the drive handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/texts.h"
#include "discovery/drive_selection.h"
#include "discovery/usual_places.h"
#include "tests/support/test_app.h"
#include "tests/support/text_list_entries.h"

namespace velmora {
namespace {

using Paths = std::vector<AnsiText>;

// A drive whose walk would meet a decoy install first: D:\0 sorts before
// every usual place, and a deep tree besides that the look must not enter.
void AddDecoys(FakeWindows& windows) {
  windows.AddFile("D:\\0\\备份\\LOL旧版\\LeagueClient\\system.yaml");
  windows.AddFile("D:\\0\\deep\\a\\b\\c\\system.yaml");
}

struct PlaceCase {
  const char* name;
  Paths files;
  Paths directories;
  // What the search appends, and the root shown then. A single entry found
  // without a walk: at a usual place.
  Paths found;
  AnsiText root;
};

const char kDecoy[] = "D:\\0\\备份\\LOL旧版\\LeagueClient\\system.yaml";
const char kDecoyRoot[] = "D:\\0\\备份\\LOL旧版";

TEST(UsualPlaces, EachPlaceAndTheRulesOfTheWalk) {
  const PlaceCase cases[] = {
      {"WeGameApps at the root", {"D:\\WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"}, {},
       {"D:\\WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\WeGameApps\\英雄联盟"},
      {"腾讯游戏 at the root", {"D:\\腾讯游戏\\英雄联盟\\LeagueClient\\system.yaml"}, {},
       {"D:\\腾讯游戏\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\腾讯游戏\\英雄联盟"},
      {"英雄联盟 at the root", {"D:\\英雄联盟\\LeagueClient\\system.yaml"}, {},
       {"D:\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\英雄联盟"},
      {"below a top-level folder", {"D:\\Games\\英雄联盟\\LeagueClient\\system.yaml"}, {},
       {"D:\\Games\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\Games\\英雄联盟"},
      {"Program Files (x86)\\腾讯游戏",
       {"D:\\Program Files (x86)\\腾讯游戏\\英雄联盟\\LeagueClient\\system.yaml"}, {},
       {"D:\\Program Files (x86)\\腾讯游戏\\英雄联盟\\LeagueClient\\system.yaml"},
       "D:\\Program Files (x86)\\腾讯游戏\\英雄联盟"},
      {"WeGameApps below a top-level folder", {"D:\\Games\\WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"}, {},
       {"D:\\Games\\WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\Games\\WeGameApps\\英雄联盟"},
      {"place folders in any case, recorded as on disk",
       {"D:\\wegameAPPS\\英雄联盟\\LeagueClient\\SYSTEM.yaml"}, {},
       {"D:\\wegameAPPS\\英雄联盟\\LeagueClient\\SYSTEM.yaml"}, "D:\\wegameAPPS\\英雄联盟"},
      {"a top-level folder ending in 乗 (81 5C)", {"D:\\乗\\英雄联盟\\LeagueClient\\system.yaml"}, {},
       {"D:\\乗\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\乗\\英雄联盟"},
      // The client's folder is a whole name: a top-level folder whose name
      // begins with LeagueClient is no client folder, and a copy of the
      // client's folder is not the client's.
      {"a top-level folder beginning with LeagueClient",
       {"D:\\LeagueClient备份\\英雄联盟\\LeagueClient\\system.yaml"}, {},
       {"D:\\LeagueClient备份\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\LeagueClient备份\\英雄联盟"},
      {"a copy of the client's folder is not taken",
       {"D:\\WeGameApps\\英雄联盟\\LeagueClient - 副本\\system.yaml"}, {},
       {kDecoy}, kDecoyRoot},
      {"LeagueClient in another case is not taken", {"D:\\WeGameApps\\英雄联盟\\leagueclient\\system.yaml"}, {},
       {kDecoy}, kDecoyRoot},
      {"a system.yaml directory is not taken", {}, {"D:\\WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"},
       {kDecoy}, kDecoyRoot},
      {"a usual place that is a file", {"D:\\WeGameApps\\英雄联盟", "D:\\英雄联盟\\LeagueClient"}, {}, {kDecoy},
       kDecoyRoot},
      // As deep as the decoy, and met after it.
      {"nothing deeper than the table", {"D:\\WeGameApps\\x\\英雄联盟\\LeagueClient\\system.yaml"}, {}, {kDecoy},
       kDecoyRoot},
      {"the installer's default before a generic place",
       {"D:\\Games\\英雄联盟\\LeagueClient\\system.yaml", "D:\\WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"}, {},
       {"D:\\WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\WeGameApps\\英雄联盟"},
      {"the table's order, not the listing's",
       {"D:\\A\\英雄联盟\\LeagueClient\\system.yaml", "D:\\B\\腾讯游戏\\英雄联盟\\LeagueClient\\system.yaml"}, {},
       {"D:\\B\\腾讯游戏\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\B\\腾讯游戏\\英雄联盟"},
      {"top-level folders in listing order within a place",
       {"D:\\B\\英雄联盟\\LeagueClient\\system.yaml", "D:\\A\\英雄联盟\\LeagueClient\\system.yaml"}, {},
       {"D:\\A\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\A\\英雄联盟"},
  };
  for (const PlaceCase& c : cases) {
    TestApp t;
    AddDecoys(t.windows);
    for (const AnsiText& file : c.files) t.windows.AddFile(file);
    for (const AnsiText& directory : c.directories) t.windows.AddDirectory(directory);
    t.controls.drive = "D";
    DriveSearches searches;
    OnDriveChanged(t.app, searches);
    t.windows.JoinWorkers();
    EXPECT_EQ(Entries(t.state.foundFiles), c.found) << c.name;
    EXPECT_EQ(t.state.installRoot, c.root) << c.name;
    if (c.root != kDecoyRoot) {
      // No walk: the root, the top-level folders and a few below them.
      const Paths& listed = t.windows.listedDirectories;
      EXPECT_EQ(std::count(listed.begin(), listed.end(), "D:\\0\\deep\\"), 0) << c.name;
      EXPECT_LE(listed.size(), 12u) << c.name;
    }
  }
}

// Unreadable folders and paths too long for the file calls pass over
// quietly, and a later place still counts.
TEST(UsualPlaces, UnreadableAndTooLongPlacesArePassedOver) {
  FakeWindows windows;
  windows.AddDrive('D');
  windows.AddFile("D:\\WeGameApps\\英雄联盟\\LeagueClient\\system.yaml");
  windows.SetUnlistable("D:\\WeGameApps\\英雄联盟\\LeagueClient");
  AnsiText longFolder = "D:\\";
  while (longFolder.size() < 240) longFolder += "x";
  // 258 characters: listing it ("...\\LeagueClient\\*") passes the limit.
  windows.AddDirectory(longFolder + "\\英雄联盟\\LeagueClient");
  windows.AddFile("D:\\z\\英雄联盟\\LeagueClient\\system.yaml");
  const std::optional<FoundInstall> found = FindAtUsualPlaces(windows, "D:\\", {});
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->settingsFile, "D:\\z\\英雄联盟\\LeagueClient\\system.yaml");
  EXPECT_EQ(found->root, "D:\\z\\英雄联盟");

  windows.Fail(FakeOp::kListDirectory);
  EXPECT_FALSE(FindAtUsualPlaces(windows, "D:\\", {}).has_value());
}

// With no install at a usual place the drive is searched level by level up
// to the first match in a LeagueClient folder, whatever the usual places'
// look-up listed before.
TEST(UsualPlaces, WithoutAUsualPlaceTheWalkDecides) {
  TestApp t;
  const Paths files = {"D:\\a\\system.yaml",          "D:\\a\\b\\System.YAML",
                       "D:\\英雄联盟\\system.yaml",   "D:\\英雄联盟\\x\\LeagueClient\\system.yaml",
                       "D:\\WeGameApps\\system.yaml", "D:\\WeGameApps\\英雄联盟\\leagueclient\\system.yaml",
                       "D:\\zz\\LeagueClient\\system.yaml"};
  for (const AnsiText& file : files) t.windows.AddFile(file);
  t.controls.drive = "D";
  DriveSearches searches;
  OnDriveChanged(t.app, searches);
  // 英雄联盟 sorts after zz; zz's client folder goes with zz.
  EXPECT_EQ(Entries(t.state.foundFiles),
            (Paths{"D:\\a\\system.yaml", "D:\\WeGameApps\\system.yaml", "D:\\zz\\LeagueClient\\system.yaml"}));
  EXPECT_EQ(t.state.installRoot, "D:\\zz");
}

// The usual places are looked up by their path, so a game moved to another
// disk and linked back at its usual place is found there; the walk, which
// never enters a link, would not find it on this drive.
TEST(UsualPlaces, AUsualPlaceLinkedToAnotherDiskIsFound) {
  struct LinkCase {
    AnsiText link;
    Paths found;
    AnsiText shown;  // 标签3
  };
  const LinkCase cases[] = {
      {"D:\\WeGameApps\\英雄联盟", {"D:\\WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\WeGameApps\\英雄联盟"},
      {"D:\\Games\\LOL", {}, NoDriveTip},
  };
  for (const LinkCase& c : cases) {
    TestApp t;
    t.windows.AddFile("E:\\LOL\\LeagueClient\\system.yaml");
    t.windows.AddFolderLink(c.link, "E:\\LOL");
    t.controls.drive = "D";
    DriveSearches searches;
    OnDriveChanged(t.app, searches);
    EXPECT_EQ(Entries(t.state.foundFiles), c.found) << c.link;
    EXPECT_EQ(t.controls.Caption(Control::标签3), c.shown) << c.link;
  }
}

}  // namespace
}  // namespace velmora
