#include "discovery/search_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/fake_windows.h"
#include "tests/support/text_list_entries.h"

namespace velmora {
namespace {

using Paths = std::vector<AnsiText>;

class SearchFilesTest : public ::testing::Test {
 protected:
  SearchFilesTest() { windows.AddDrive('D'); }

  Paths Search(const AnsiText& directory, const AnsiText& patternSet, const SearchHooks& hooks = {}) {
    count = SearchFiles(windows, directory, patternSet, results, hooks);
    return Entries(results);
  }

  FakeWindows windows;
  TextList results;
  std::int32_t count = -1;
};

// The stand-in lists a directory by name, like NTFS, so "a" comes before
// "system.yaml" and the directory's own match must still come first.
TEST_F(SearchFilesTest, OwnMatchesComeBeforeSubdirectoriesWhichAreWalkedDepthFirst) {
  for (const char* path : {"D:\\a\\b\\c\\system.yaml", "D:\\a\\b\\system.yaml", "D:\\a\\d\\system.yaml",
                           "D:\\a\\system.yaml", "D:\\system.yaml", "D:\\z\\system.yaml"}) {
    windows.AddFile(path);
  }
  EXPECT_EQ(Search("D:\\", "system.yaml"),
            (Paths{"D:\\system.yaml", "D:\\a\\system.yaml", "D:\\a\\b\\system.yaml", "D:\\a\\b\\c\\system.yaml",
                   "D:\\a\\d\\system.yaml", "D:\\z\\system.yaml"}));
  EXPECT_EQ(count, 6);
}

TEST_F(SearchFilesTest, ListsEachDirectoryOnceAndKeepsTheCallersText) {
  windows.AddFile("D:\\Games\\x\\system.yaml");
  windows.AddDirectory("D:\\Games\\y");
  windows.AddDirectory("D:\\Other");
  const AnsiText directory = "D:\\Games";
  SearchFiles(windows, directory, "system.yaml|*.txt", results);
  EXPECT_EQ(directory, "D:\\Games");
  EXPECT_EQ(windows.listedDirectories, (Paths{"D:\\Games\\", "D:\\Games\\x\\", "D:\\Games\\y\\"}));
}

struct PatternCase {
  const char* name;
  AnsiText patternSet;
  Paths files;
  Paths expected;
};

TEST_F(SearchFilesTest, PatternParts) {
  const PatternCase cases[] = {
      {"parts in their order, before subdirectories",
       "b.txt|a.txt",
       {"D:\\x\\a.txt", "D:\\x\\b.txt", "D:\\x\\sub\\a.txt", "D:\\x\\sub\\b.txt"},
       {"D:\\x\\b.txt", "D:\\x\\a.txt", "D:\\x\\sub\\b.txt", "D:\\x\\sub\\a.txt"}},
      {"listing order within a part",
       "*.log|*.txt",
       {"D:\\x\\c.txt", "D:\\x\\b.log", "D:\\x\\a.log"},
       {"D:\\x\\a.log", "D:\\x\\b.log", "D:\\x\\c.txt"}},
      {"a name matching two parts is appended for each",
       "*.txt|a.*",
       {"D:\\x\\a.txt", "D:\\x\\b.txt"},
       {"D:\\x\\a.txt", "D:\\x\\b.txt", "D:\\x\\a.txt"}},
      {"letter case ignored, kept from disk", "system.yaml", {"D:\\x\\System.YAML"}, {"D:\\x\\System.YAML"}},
      {"no near misses",
       "system.yaml",
       {"D:\\x\\system.yaml.bak", "D:\\x\\system.yam", "D:\\x\\my system.yaml"},
       {}},
      {"double-byte second byte \"|\" does not split (億 is 83 7C)",
       "億.txt",
       {"D:\\x\\億.txt", "D:\\x\\\x83.txt"},
       {"D:\\x\\億.txt"}},
  };
  for (const PatternCase& c : cases) {
    FakeWindows world;
    for (const AnsiText& file : c.files) world.AddFile(file);
    TextList list;
    SearchFiles(world, "D:\\x", c.patternSet, list);
    EXPECT_EQ(Entries(list), c.expected) << c.name;
  }
}

TEST_F(SearchFilesTest, ADirectoryWithTheNameIsNoMatchButIsSearched) {
  windows.AddFile("D:\\system.yaml\\system.yaml");
  EXPECT_EQ(Search("D:\\", "system.yaml"), (Paths{"D:\\system.yaml\\system.yaml"}));
}

TEST_F(SearchFilesTest, AppendsToWhatTheListHeldAndCountsEverything) {
  results.Append("earlier");
  windows.AddFile("D:\\a\\system.yaml");
  windows.AddFile("D:\\b\\system.yaml");
  Search("D:\\", "system.yaml");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Search("D:\\", "system.yaml"),
            (Paths{"earlier", "D:\\a\\system.yaml", "D:\\b\\system.yaml", "D:\\a\\system.yaml", "D:\\b\\system.yaml"}));
  EXPECT_EQ(count, 5);
}

TEST_F(SearchFilesTest, NothingFoundReturnsTheSizeOfTheListAsItWas) {
  results.Append("earlier");
  EXPECT_EQ(Search("D:\\", "system.yaml"), (Paths{"earlier"}));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Search("Q:\\", "system.yaml"), (Paths{"earlier"}));  // no such drive
  EXPECT_EQ(count, 1);
}

// 乗 is 81 5C: a byte test would take its second byte for the separator and
// look for D:\乗system.yaml.
TEST_F(SearchFilesTest, FolderEndingInADoubleByteBackslashGetsItsSeparator) {
  windows.AddFile("D:\\乗\\system.yaml");
  windows.AddFile("D:\\乗\\乗\\system.yaml");
  EXPECT_EQ(Search("D:\\乗", "system.yaml"), (Paths{"D:\\乗\\system.yaml", "D:\\乗\\乗\\system.yaml"}));
  EXPECT_EQ(windows.listedDirectories.front(), "D:\\乗\\");
}

TEST_F(SearchFilesTest, ChineseNamesAndAmpersands) {
  windows.AddFile("D:\\游戏\\R&D\\英雄联盟\\LeagueClient\\system.yaml");
  EXPECT_EQ(Search("D:\\", "system.yaml"), (Paths{"D:\\游戏\\R&D\\英雄联盟\\LeagueClient\\system.yaml"}));
}

// A directory of 257 characters: with its "\" and the terminating zero it
// reaches the 260-character limit, and the stand-in refuses to list it.
AnsiText LongDirectory() {
  AnsiText path = "D:\\long";
  while (path.size() < 257) path += "\\dir";
  return path.substr(0, 257);
}

TEST_F(SearchFilesTest, DirectoriesThatCannotBeListedContributeNothingAndTheWalkGoesOn) {
  windows.AddFile("D:\\a\\locked\\system.yaml");
  windows.AddFile("D:\\a\\locked\\deeper\\system.yaml");
  windows.SetUnlistable("D:\\a\\locked");
  windows.AddDirectory(LongDirectory());
  windows.AddFile("D:\\a\\open\\system.yaml");
  windows.AddFile("D:\\z\\system.yaml");
  EXPECT_EQ(Search("D:\\", "system.yaml"), (Paths{"D:\\a\\open\\system.yaml", "D:\\z\\system.yaml"}));
  const Paths& listed = windows.listedDirectories;
  EXPECT_NE(std::find(listed.begin(), listed.end(), "D:\\a\\locked\\"), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), LongDirectory() + "\\"), listed.end());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "D:\\a\\locked\\deeper\\"), listed.end());
}

TEST_F(SearchFilesTest, NoListingAtAllYieldsNothing) {
  windows.AddFile("D:\\system.yaml");
  windows.Fail(FakeOp::kListDirectory);
  EXPECT_EQ(Search("D:\\", "system.yaml"), Paths{});
  EXPECT_EQ(count, 0);
}

// Three matches in three directories, in this order.
void AddThreeMatches(FakeWindows& world) {
  world.AddFile("D:\\a\\system.yaml");
  world.AddFile("D:\\b\\system.yaml");
  world.AddFile("D:\\c\\system.yaml");
}

TEST_F(SearchFilesTest, StopsRightAfterTheMatchTheCallerWaitedFor) {
  AddThreeMatches(windows);
  SearchHooks hooks;
  hooks.stop = [&] { return results.Size() == 2; };
  EXPECT_EQ(Search("D:\\", "system.yaml", hooks), (Paths{"D:\\a\\system.yaml", "D:\\b\\system.yaml"}));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(windows.listedDirectories, (Paths{"D:\\", "D:\\a\\", "D:\\b\\"}));
}

TEST_F(SearchFilesTest, AStopDecidedDuringADrainListsAndAppendsNothingMore) {
  AddThreeMatches(windows);
  windows.AddFile("D:\\a\\notes.txt");
  bool stopNow = false;
  std::size_t listedWhenStopped = 0;
  windows.onDrain = [&] {
    if (windows.listedDirectories.size() == 2) {  // after the first of D:\a's two matches
      stopNow = true;
      listedWhenStopped = windows.listedDirectories.size();
    }
  };
  SearchHooks hooks;
  hooks.stop = [&] { return stopNow; };
  Search("D:\\", "system.yaml|*.txt", hooks);
  ASSERT_TRUE(stopNow);
  EXPECT_EQ(windows.listedDirectories.size(), listedWhenStopped);
  EXPECT_EQ(Entries(results), (Paths{"D:\\a\\system.yaml"}));
}

TEST_F(SearchFilesTest, StoppedBeforeItStartsListsNothing) {
  AddThreeMatches(windows);
  SearchHooks hooks;
  hooks.stop = [] { return true; };
  EXPECT_EQ(Search("D:\\", "system.yaml", hooks), Paths{});
  EXPECT_TRUE(windows.listedDirectories.empty());
}

// The stand-in's clock moves 10 ms per reading: every chance to drain is
// taken, after each match and after each subdirectory.
TEST_F(SearchFilesTest, DrainsAfterEachMatchAndEachSubdirectoryWhenTimeIsDue) {
  AddThreeMatches(windows);
  windows.AddFile("D:\\system.yaml");
  std::vector<std::int32_t> sizesAtDrains;
  windows.onDrain = [&] { sizesAtDrains.push_back(results.Size()); };
  Search("D:\\", "system.yaml");
  // D:\system.yaml; D:\a's match, D:\a done; the same for b and c.
  EXPECT_EQ(sizesAtDrains, (std::vector<std::int32_t>{1, 2, 2, 3, 3, 4, 4}));
}

TEST_F(SearchFilesTest, DrainsOnlyWhenTheIntervalHasPassed) {
  AddThreeMatches(windows);
  windows.tickStep = 1;  // ten readings of the clock make one interval
  Search("D:\\", "system.yaml");
  EXPECT_EQ(windows.drainCount, 0);  // six chances, all within 10 ms

  windows.tick = 0xFFFFFFF0;  // the counter wraps during the search
  windows.tickStep = 10;
  Search("D:\\", "system.yaml");
  EXPECT_EQ(windows.drainCount, 6);
}

TEST_F(SearchFilesTest, AHugeDirectoryIsDrainedWhileItIsListed) {
  for (int i = 0; i < 600; ++i) windows.AddFile("D:\\big\\file" + std::to_string(i) + ".dat");
  windows.AddFile("D:\\big\\system.yaml");
  std::vector<std::int32_t> sizesAtDrains;
  windows.onDrain = [&] { sizesAtDrains.push_back(results.Size()); };
  Search("D:\\big", "system.yaml");
  ASSERT_GE(sizesAtDrains.size(), 3u);
  EXPECT_EQ(sizesAtDrains[0], 0);  // before the listing has ended
  EXPECT_EQ(sizesAtDrains[1], 0);
}

TEST_F(SearchFilesTest, ReportsProgressBeforeEachDrain) {
  AddThreeMatches(windows);
  std::vector<std::uint32_t> reported;
  int drainsSeenByProgress = 0;
  SearchHooks hooks;
  hooks.progress = [&](std::uint32_t directoriesListed) {
    reported.push_back(directoriesListed);
    drainsSeenByProgress = windows.drainCount;
  };
  Search("D:\\", "system.yaml", hooks);
  EXPECT_EQ(reported, (std::vector<std::uint32_t>{2, 2, 3, 3, 4, 4}));
  EXPECT_EQ(drainsSeenByProgress, windows.drainCount - 1);
}

}  // namespace
}  // namespace velmora
