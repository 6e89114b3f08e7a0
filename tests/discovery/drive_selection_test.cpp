#include "discovery/drive_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/texts.h"
#include "discovery/search_status_line.h"
#include "tests/support/test_app.h"
#include "tests/support/text_list_entries.h"

namespace velmora {
namespace {

using Paths = std::vector<AnsiText>;
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kMagenta = 0xFF00FF;

class DriveSelectionTest : public ::testing::Test {
 protected:
  void Choose(const AnsiText& drive) {
    t.controls.drive = drive;
    OnDriveChanged(t.app, searches);
  }
  // Captions written to `control` from entry `from` of the log on.
  Paths CaptionsOf(Control control, std::size_t from = 0) const {
    Paths out;
    for (std::size_t i = from; i < t.controls.captionLog.size(); ++i) {
      if (t.controls.captionLog[i].first == control) out.push_back(t.controls.captionLog[i].second);
    }
    return out;
  }
  bool IsProgressText(const AnsiText& text) const {
    return text.rfind(kSearchProgressHead, 0) == 0 && text.find(kSearchProgressTail) != AnsiText::npos;
  }

  TestApp t;
  DriveSearches searches;
};

struct RootCase {
  const char* name;
  Paths files;
  Paths directories;
  std::optional<AnsiText> root;  // nullopt: nothing changes
};

TEST_F(DriveSelectionTest, TheRootComesFromTheFirstMatchDirectlyInALeagueClientFolder) {
  const RootCase cases[] = {
      {"plain", {"D:\\Games\\LOL\\LeagueClient\\system.yaml"}, {}, "D:\\Games\\LOL"},
      {"MyLeagueClient passed over",
       {"D:\\Tools\\MyLeagueClient\\system.yaml", "D:\\Tools\\Real\\LeagueClient\\system.yaml"},
       {},
       "D:\\Tools\\Real"},
      {"only MyLeagueClient", {"D:\\Tools\\MyLeagueClient\\system.yaml"}, {}, std::nullopt},
      {"only outside LeagueClient", {"D:\\a\\system.yaml", "D:\\b\\config\\system.yaml"}, {}, std::nullopt},
      {"folder name case counts", {"D:\\Game\\leagueclient\\system.yaml"}, {}, std::nullopt},
      {"the LeagueClient folder holding the file, not the first on the path",
       {"D:\\LeagueClient\\x\\LeagueClient\\system.yaml"},
       {},
       "D:\\LeagueClient\\x"},
      {"file name case does not count", {"D:\\LOL\\LeagueClient\\System.YAML"}, {}, "D:\\LOL"},
      {"a directory named system.yaml", {}, {"D:\\LOL\\LeagueClient\\system.yaml"}, std::nullopt},
      {"Chinese and &", {"D:\\游戏\\R&D\\英雄联盟\\LeagueClient\\system.yaml"}, {}, "D:\\游戏\\R&D\\英雄联盟"},
      {"below a folder ending in 乗 (81 5C)", {"D:\\乗\\英雄联盟\\LeagueClient\\system.yaml"}, {}, "D:\\乗\\英雄联盟"},
      {"a match outside first, then the game",
       {"D:\\a\\system.yaml", "D:\\b\\LOL\\LeagueClient\\system.yaml"},
       {},
       "D:\\b\\LOL"},
      // The client's folder is a whole name, found by the walk and at a
      // usual place alike.
      {"a copy Explorer made", {"D:\\Games\\LeagueClient - 副本\\system.yaml"}, {}, std::nullopt},
      {"a copy at a usual place",
       {"D:\\WeGameApps\\英雄联盟\\LeagueClient - 副本\\system.yaml"},
       {},
       std::nullopt},
      {"a folder beginning with LeagueClient above the game, walked",
       {"D:\\LeagueClient备份\\LOL\\LeagueClient\\system.yaml"},
       {},
       "D:\\LeagueClient备份\\LOL"},
      {"a folder beginning with LeagueClient above the game, at a usual place",
       {"D:\\LeagueClient备份\\英雄联盟\\LeagueClient\\system.yaml"},
       {},
       "D:\\LeagueClient备份\\英雄联盟"},
      {"LeagueClient at the drive's root above a usual place",
       {"D:\\LeagueClient\\英雄联盟\\LeagueClient\\system.yaml"},
       {},
       "D:\\LeagueClient\\英雄联盟"},
      {"a 0x5C second byte right in front, walked", {"D:\\游戏乗LeagueClient\\system.yaml"}, {}, std::nullopt},
  };
  for (const RootCase& c : cases) {
    for (std::uint32_t processors : {1u, 4u}) {  // the walk alone, and with three listers
    TestApp fresh;
    fresh.windows.processorCount = processors;
    for (const AnsiText& file : c.files) fresh.windows.AddFile(file);
    for (const AnsiText& directory : c.directories) fresh.windows.AddDirectory(directory);
    fresh.controls.drive = "D";
    DriveSearches freshSearches;
    OnDriveChanged(fresh.app, freshSearches);
    EXPECT_EQ(fresh.state.installRoot, c.root.value_or("")) << c.name;
    EXPECT_EQ(fresh.controls.Caption(Control::标签3), c.root.value_or(NoDriveTip)) << c.name;
    EXPECT_EQ(fresh.controls.TextColor(Control::标签3), kMagenta) << c.name;
    }
  }
}

// A client folder at a drive's root is the install only with the game's
// own settings file beside it; otherwise it is a stray copy (an unpacked
// backup, a patch tool's leftovers): its file is kept as a match, and the
// search goes on, through the copy too, to the real install, whether that
// lies at a usual place or only the walk meets it (the copy first).
TEST_F(DriveSelectionTest, AStrayClientFolderAtTheDriveRootGivesNoRoot) {
  struct StrayCase {
    const char* name;
    char drive;
    Paths files;
    Paths directories;
    Paths found;
    std::optional<AnsiText> root;
  };
  const StrayCase cases[] = {
      {"a stray copy, then the install the walk meets", 'D',
       {"D:\\LeagueClient\\system.yaml", "D:\\Games\\LOL\\LeagueClient\\system.yaml"}, {},
       {"D:\\LeagueClient\\system.yaml", "D:\\Games\\LOL\\LeagueClient\\system.yaml"}, "D:\\Games\\LOL"},
      {"a stray copy beside an install at a usual place", 'D',
       {"D:\\LeagueClient\\system.yaml", "D:\\WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"}, {},
       {"D:\\WeGameApps\\英雄联盟\\LeagueClient\\system.yaml"}, "D:\\WeGameApps\\英雄联盟"},
      {"a stray copy holding an install", 'D',
       {"D:\\LeagueClient\\system.yaml", "D:\\LeagueClient\\x\\LeagueClient\\system.yaml"}, {},
       {"D:\\LeagueClient\\system.yaml", "D:\\LeagueClient\\x\\LeagueClient\\system.yaml"},
       "D:\\LeagueClient\\x"},
      {"a stray copy alone", 'D', {"D:\\LeagueClient\\system.yaml"}, {}, {"D:\\LeagueClient\\system.yaml"},
       std::nullopt},
      {"the whole install at the drive's root", 'E',
       {"E:\\LeagueClient\\system.yaml", "E:\\Game\\Config\\game.cfg"}, {}, {"E:\\LeagueClient\\system.yaml"}, "E:"},
      {"an empty Game folder beside the copy", 'E', {"E:\\LeagueClient\\system.yaml"}, {"E:\\Game"},
       {"E:\\LeagueClient\\system.yaml"}, std::nullopt},
      {"a settings file one folder below the client's", 'D',
       {"D:\\英雄联盟\\LeagueClient\\Config\\system.yaml"}, {},
       {"D:\\英雄联盟\\LeagueClient\\Config\\system.yaml"}, std::nullopt},
  };
  for (const StrayCase& c : cases) {
    TestApp fresh;
    for (const AnsiText& file : c.files) fresh.windows.AddFile(file);
    for (const AnsiText& directory : c.directories) fresh.windows.AddDirectory(directory);
    fresh.controls.drive = AnsiText(1, c.drive);
    DriveSearches freshSearches;
    OnDriveChanged(fresh.app, freshSearches);
    fresh.windows.JoinWorkers();
    EXPECT_EQ(Entries(fresh.state.foundFiles), c.found) << c.name;
    EXPECT_EQ(fresh.state.installRoot, c.root.value_or("")) << c.name;
    EXPECT_EQ(fresh.controls.Caption(Control::标签3), c.root.value_or(NoDriveTip)) << c.name;
  }
}

TEST_F(DriveSelectionTest, EachSelectionTakesTheRootOfItsOwnDrive) {
  t.windows.AddFile("C:\\Game\\LeagueClient\\system.yaml");
  t.windows.AddFile("D:\\LOL\\LeagueClient\\system.yaml");
  t.windows.AddFile("E:\\backup\\system.yaml");
  Choose("C");
  EXPECT_EQ(t.state.installRoot, "C:\\Game");
  Choose("D");
  EXPECT_EQ(t.state.installRoot, "D:\\LOL");
  EXPECT_EQ(t.controls.Caption(Control::标签3), "D:\\LOL");

  Choose("E");  // no game there: what was shown stays
  EXPECT_EQ(t.state.installRoot, "D:\\LOL");
  EXPECT_EQ(t.controls.Caption(Control::标签3), "D:\\LOL");
  EXPECT_EQ(Entries(t.state.foundFiles),
            (Paths{"C:\\Game\\LeagueClient\\system.yaml", "D:\\LOL\\LeagueClient\\system.yaml", "E:\\backup\\system.yaml"}));
  EXPECT_EQ(t.state.foundCount, 3);
}

TEST_F(DriveSelectionTest, ChoosingAgainDropsABackslashAStepAppended) {
  t.windows.AddFile("D:\\LOL\\LeagueClient\\system.yaml");
  Choose("D");
  t.state.installRoot += "\\";
  Choose("D");
  EXPECT_EQ(t.state.installRoot, "D:\\LOL");
  EXPECT_EQ(t.state.installRoot, t.controls.Caption(Control::标签3));
}

// After a Cross step or a log purge has appended a backslash, a drive
// without the game gives back the root shown, so the Cross swap finds its
// folders again; before any root was found such a drive changes nothing.
TEST_F(DriveSelectionTest, ADriveWithoutGameGivesBackTheRootShownWithoutItsBackslash) {
  t.windows.AddFile("D:\\LOL\\LeagueClient\\system.yaml");
  t.windows.AddFile("E:\\backup\\system.yaml");
  Choose("E");
  EXPECT_EQ(t.state.installRoot, "");
  EXPECT_EQ(t.controls.Caption(Control::标签3), NoDriveTip);
  Choose("D");
  t.state.installRoot += "\\";
  const std::size_t captions = t.controls.captionLog.size();
  Choose("E");
  EXPECT_EQ(t.state.installRoot, "D:\\LOL");
  EXPECT_EQ(t.controls.Caption(Control::标签3), "D:\\LOL");
  EXPECT_EQ(CaptionsOf(Control::标签3, captions), Paths{});
}

// Folders vanish while a listing hangs: the search ends with what it had.
TEST_F(DriveSelectionTest, FoldersRemovedDuringTheSearchEndItQuietly) {
  t.windows.AddFile("D:\\a\\system.yaml");
  t.windows.AddDirectory("D:\\b\\deep");
  t.windows.AddFile("D:\\c\\LOL\\LeagueClient\\system.yaml");
  t.windows.BlockListing("D:\\b\\deep\\");
  t.windows.onDrain = [&] {
    if (!t.windows.ListingBlocked()) return;
    t.windows.onDrain = nullptr;
    t.windows.Remove("D:\\b");
    t.windows.Remove("D:\\c");
    t.windows.ReleaseListings();
  };
  Choose("D");
  EXPECT_EQ(Entries(t.state.foundFiles), Paths{"D:\\a\\system.yaml"});
  EXPECT_EQ(t.state.installRoot, "");
  EXPECT_EQ(t.controls.Caption(Control::标签3), NoDriveTip);
  EXPECT_FALSE(t.controls.busy);
}

TEST_F(DriveSelectionTest, TheSearchEndsAtTheFirstMatchThatGivesTheRoot) {
  t.windows.AddFile("D:\\0\\system.yaml");
  t.windows.AddFile("D:\\A\\LeagueClient\\system.yaml");
  t.windows.AddFile("D:\\B\\LeagueClient\\system.yaml");
  t.windows.AddFile("D:\\C\\system.yaml");
  Choose("D");
  EXPECT_EQ(t.state.installRoot, "D:\\A");
  EXPECT_EQ(Entries(t.state.foundFiles), (Paths{"D:\\0\\system.yaml", "D:\\A\\LeagueClient\\system.yaml"}));
  EXPECT_EQ(t.state.foundCount, 2);
  t.windows.JoinWorkers();
  // The usual places first (the root and each top-level folder, once),
  // then the walk, level by level; A's client folder goes with A, and
  // nothing is listed after it.
  EXPECT_EQ(t.windows.listedDirectories,
            (Paths{"D:\\", "D:\\0\\", "D:\\A\\", "D:\\B\\", "D:\\C\\",  //
                   "D:\\", "D:\\0\\", "D:\\A\\", "D:\\A\\LeagueClient\\"}));

  Choose("D");  // the same drive again: its matches are appended again
  EXPECT_EQ(t.state.foundCount, 4);
  EXPECT_EQ(t.state.installRoot, "D:\\A");
}

// C: holds a game folder that its search only meets after a drain: the
// listing of the folder holding it hangs until the test releases it.
void AddLateGameFolder(FakeWindows& windows) {
  windows.AddFile("C:\\a\\system.yaml");
  windows.AddFile("C:\\zz\\LOL\\LeagueClient\\system.yaml");
  windows.BlockListing("C:\\zz\\");
}

TEST_F(DriveSelectionTest, ClosingTheWindowEndsTheSearchWithoutWrites) {
  AddLateGameFolder(t.windows);
  std::size_t listedAtClose = 0, captionsAtClose = 0;
  t.windows.onDrain = [&] {
    if (!t.windows.ListingBlocked()) return;
    t.windows.onDrain = nullptr;
    searches.Close();  // what the window does when it is destroyed
    listedAtClose = t.windows.Listed().size();
    captionsAtClose = t.controls.captionLog.size();
  };
  Choose("C");  // returns while the listing still hangs
  EXPECT_TRUE(t.windows.ListingBlocked());
  t.windows.JoinWorkers();
  ASSERT_GT(listedAtClose, 0u);
  EXPECT_EQ(t.windows.listedDirectories.size(), listedAtClose);
  EXPECT_EQ(t.controls.captionLog.size(), captionsAtClose);
  EXPECT_EQ(t.state.installRoot, "");
  EXPECT_EQ(t.controls.Caption(Control::标签3), NoDriveTip);
  EXPECT_EQ(searches.Running(), 0);
}

TEST_F(DriveSelectionTest, ClosingDuringANestedSearchEndsBoth) {
  AddLateGameFolder(t.windows);
  t.windows.AddFile("D:\\a\\system.yaml");
  t.windows.AddFile("D:\\zz\\LOL\\LeagueClient\\system.yaml");
  t.windows.BlockListing("D:\\zz\\");
  std::size_t listedAtClose = 0, captionsAtClose = 0;
  t.windows.onDrain = [&] {
    ASSERT_TRUE(t.windows.AwaitBlockedListings(1));
    t.windows.onDrain = [&] {  // the first drain inside the D: search
      ASSERT_TRUE(t.windows.AwaitBlockedListings(2));
      t.windows.onDrain = nullptr;
      searches.Close();
      listedAtClose = t.windows.Listed().size();
      captionsAtClose = t.controls.captionLog.size();
    };
    Choose("D");
  };
  Choose("C");
  t.windows.JoinWorkers();
  ASSERT_GT(listedAtClose, 0u);
  EXPECT_EQ(t.windows.listedDirectories.size(), listedAtClose);
  EXPECT_EQ(t.controls.captionLog.size(), captionsAtClose);
  EXPECT_EQ(t.controls.Caption(Control::标签3), NoDriveTip);
  EXPECT_EQ(t.state.installRoot, "");
}

TEST_F(DriveSelectionTest, ASelectionDuringASearchSupersedesIt) {
  AddLateGameFolder(t.windows);
  t.windows.AddFile("D:\\LOL\\LeagueClient\\system.yaml");
  std::size_t listedAfterNested = 0;
  t.windows.onDrain = [&] {
    ASSERT_TRUE(t.windows.AwaitBlockedListings(1));
    t.windows.onDrain = nullptr;
    Choose("D");
    listedAfterNested = t.windows.Listed().size();
  };
  Choose("C");
  // The superseded search's listing comes back now: it writes nothing and
  // lists nothing more.
  const std::size_t captionsBefore = t.controls.captionLog.size();
  t.windows.JoinWorkers();
  ASSERT_GT(listedAfterNested, 0u);
  EXPECT_EQ(t.windows.listedDirectories.size(), listedAfterNested);
  EXPECT_EQ(t.controls.captionLog.size(), captionsBefore);
  EXPECT_EQ(Entries(t.state.foundFiles), (Paths{"D:\\LOL\\LeagueClient\\system.yaml"}));
  EXPECT_EQ(t.state.installRoot, "D:\\LOL");
  EXPECT_EQ(CaptionsOf(Control::标签3), (Paths{"D:\\LOL"}));
}

// The superseded search's worker is told to stop when the later search
// starts, not when that one has ended: its hanging listing, released during
// the later search, is the last one it makes.
TEST_F(DriveSelectionTest, ALaterChoiceStopsTheEarlierWorkerAtOnce) {
  AddLateGameFolder(t.windows);
  t.windows.AddDirectory("D:\\x");
  t.windows.BlockListing("D:\\x\\");  // the D: search waits at least once
  std::size_t rootListingsOfC = 0;
  t.windows.onDrain = [&] {
    ASSERT_TRUE(t.windows.AwaitBlockedListings(1));
    t.windows.onDrain = [&] {  // inside the D: search
      ASSERT_TRUE(t.windows.AwaitBlockedListings(2));
      t.windows.onDrain = nullptr;
      t.windows.JoinWorkers();
      const Paths listed = t.windows.Listed();
      rootListingsOfC = static_cast<std::size_t>(std::count(listed.begin(), listed.end(), "C:\\"));
    };
    Choose("D");
  };
  Choose("C");
  // Only the look at the usual places listed C:\; its walk never started.
  EXPECT_EQ(rootListingsOfC, 1u);
}

// C:'s walk on four processors, each of its listing threads inside a
// listing that hangs: every folder of its second level hangs, and the
// game lies below one of them.
void AddWalkHangingOnEveryThread(FakeWindows& windows) {
  windows.processorCount = 4;
  for (int i = 1; i <= 8; ++i) {
    windows.AddDirectory("C:\\a\\" + std::to_string(i) + "\\x");
    windows.BlockListing("C:\\a\\" + std::to_string(i) + "\\");
  }
  windows.AddFile("C:\\a\\8\\LOL\\LeagueClient\\system.yaml");
}

// A later choice, or the closing window, stops every listing thread of the
// walk at once: the window does not wait for their listings, the later
// search finds its root meanwhile, and once the listings come back nothing
// more is listed or shown.
TEST_F(DriveSelectionTest, AStopEndsEveryListingThreadOfTheWalk) {
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed" : "superseded");
    TestApp app;
    DriveSearches drives;
    AddWalkHangingOnEveryThread(app.windows);
    app.windows.AddFile("D:\\LOL\\LeagueClient\\system.yaml");
    std::size_t listedAtStop = 0;
    app.windows.onDrain = [&] {
      // The walk's three listers are inside their listings, and the walk's
      // own thread lists a fourth or waits for a lister's. A lister that
      // took its folder before the stop may still be on its way into the
      // listing: the stop is meant for the listings not yet begun.
      if (!app.windows.AwaitBlockedListings(3, 0)) return;
      app.windows.AwaitBlockedListings(4, 100);
      app.windows.onDrain = nullptr;
      if (close) {
        drives.Close();
      } else {
        app.controls.drive = "D";
        OnDriveChanged(app.app, drives);
      }
      listedAtStop = app.windows.Listed().size();
    };
    app.controls.drive = "C";
    OnDriveChanged(app.app, drives);
    EXPECT_TRUE(app.windows.ListingBlocked());  // back without waiting for them
    const std::size_t captionsAtReturn = app.controls.captionLog.size();
    app.windows.JoinWorkers();
    ASSERT_GT(listedAtStop, 0u);
    EXPECT_EQ(app.windows.listedDirectories.size(), listedAtStop);
    EXPECT_EQ(app.controls.captionLog.size(), captionsAtReturn);
    // Each search's walk; the first one's three listers, and none for the
    // second while those are stuck in their listings.
    EXPECT_EQ(app.windows.workersStarted, close ? 4 : 5);
    EXPECT_EQ(app.state.installRoot, close ? "" : "D:\\LOL");
    EXPECT_EQ(Entries(app.state.foundFiles), close ? Paths{} : Paths{"D:\\LOL\\LeagueClient\\system.yaml"});
  }
}

// A search superseded while its listers hang in their listings, again and
// again (a network drive that sleeps, chosen once more each time): no later
// search starts listers while those are stuck, so there are never more
// listers than the first search started.
TEST_F(DriveSelectionTest, ListersStuckInTheirListingsNeverMultiply) {
  AddWalkHangingOnEveryThread(t.windows);
  int choicesLeft = 5;
  int mostListers = 0;
  t.windows.onDrain = [&] {
    mostListers = std::max(mostListers, t.windows.Threads().RunningListers());
    if (!t.windows.AwaitBlockedListings(3, 0)) return;
    if (choicesLeft-- == 0) {
      t.windows.onDrain = nullptr;
      searches.Close();
      return;
    }
    Choose("C");  // nested in the search it supersedes, and hanging the same way
  };
  Choose("C");
  EXPECT_LE(mostListers, 3);
  t.windows.JoinWorkers();
  EXPECT_EQ(t.windows.workersStarted, 3 + 6);  // the first search's listers, and each search's walk
  EXPECT_EQ(t.windows.Threads().RunningListers(), 0);
}

// A disk that pays for each seek is listed by the walk's thread alone: the
// head sets the pace there, and listings side by side would only move it
// back and forth. On one processor, too, the walk lists alone.
TEST_F(DriveSelectionTest, ListersOnlyWhereTheyCanGain) {
  struct Case {
    const char* name;
    std::uint32_t processors;
    bool seekPenalty;
    int workers;  // the search's and its listers
  };
  const Case cases[] = {
      {"one processor", 1, false, 1},
      {"two processors", 2, false, 2},
      {"eight processors: three listers at most", 8, false, 4},
      {"a spinning disk", 8, true, 1},
  };
  for (const Case& c : cases) {
    TestApp app;
    DriveSearches drives;
    app.windows.processorCount = c.processors;
    if (c.seekPenalty) app.windows.drivesWithSeekPenalty.insert('D');
    app.windows.AddFile("D:\\a\\b\\LOL\\LeagueClient\\system.yaml");
    app.controls.drive = "D";
    OnDriveChanged(app.app, drives);
    EXPECT_EQ(app.state.installRoot, "D:\\a\\b\\LOL") << c.name;
    app.windows.JoinWorkers();
    EXPECT_EQ(app.windows.workersStarted, c.workers) << c.name;
  }
}

TEST_F(DriveSelectionTest, ALaterChoiceOfADriveWithoutGameKeepsTheRootShownBefore) {
  t.windows.AddFile("E:\\Old\\LeagueClient\\system.yaml");
  Choose("E");
  AddLateGameFolder(t.windows);
  t.windows.AddDirectory("D:\\empty");
  t.windows.onDrain = [&] {
    ASSERT_TRUE(t.windows.AwaitBlockedListings(1));
    t.windows.onDrain = nullptr;
    Choose("D");
  };
  Choose("C");
  EXPECT_EQ(t.state.installRoot, "E:\\Old");
  EXPECT_EQ(t.controls.Caption(Control::标签3), "E:\\Old");
}

TEST_F(DriveSelectionTest, ProgressShowsInTheStatusLineAndTheOldCaptionComesBack) {
  t.controls.SetTextColor(Control::标签4, StatusColor::kBlue);
  t.controls.SetCaption(Control::标签4, kHomePageReplaced);
  const std::size_t logStart = t.controls.captionLog.size();
  for (const char* dir : {"D:\\a\\b", "D:\\c", "D:\\d\\LOL\\LeagueClient"}) t.windows.AddDirectory(dir);
  t.windows.AddFile("D:\\d\\LOL\\LeagueClient\\system.yaml");
  t.windows.BlockListing("D:\\d\\LOL\\");  // met by the walk only
  t.windows.tickStep = 1000;  // every round is due for a progress update too

  std::vector<AnsiText> shownAtDrains;
  AnsiText shownWhileBlocked;
  int blockedRounds = 0;
  t.windows.onDrain = [&] {
    EXPECT_EQ(t.controls.TextColor(Control::标签4), kBlack);
    EXPECT_TRUE(t.controls.busy);
    shownAtDrains.push_back(t.controls.Caption(Control::标签4));
    // The second round that finds the listing hanging shows the count the
    // worker reached before it.
    if (t.windows.ListingBlocked() && ++blockedRounds == 2) {
      shownWhileBlocked = t.controls.Caption(Control::标签4);
      t.windows.ReleaseListings();
    }
  };
  Choose("D");

  ASSERT_FALSE(shownAtDrains.empty());
  for (const AnsiText& shown : shownAtDrains) EXPECT_TRUE(IsProgressText(shown)) << shown;
  // Level by level, D:\, D:\a, D:\c, D:\d and D:\a\b are done when D:\d\LOL is
  // about to be listed.
  EXPECT_EQ(shownWhileBlocked, SearchProgressText("D", 5));
  EXPECT_EQ(t.controls.Caption(Control::标签4), kHomePageReplaced);
  EXPECT_EQ(t.controls.TextColor(Control::标签4), StatusColor::kBlue);
  EXPECT_FALSE(t.controls.busy);
  for (const AnsiText& caption : CaptionsOf(Control::标签3, logStart)) EXPECT_FALSE(IsProgressText(caption));
}

TEST_F(DriveSelectionTest, ProgressIsUpdatedAFewTimesASecondNotPerEntry) {
  for (int i = 0; i < 300; ++i) t.windows.AddDirectory("D:\\dir" + std::to_string(i));
  // Three hundred rounds of messages while the walk hangs in its last folder
  // (D:\dir99 comes last by name; only the walk goes below it).
  t.windows.AddDirectory("D:\\dir99\\deep");
  t.windows.BlockListing("D:\\dir99\\deep\\");
  int blockedRounds = 0;
  t.windows.onDrain = [&] {
    if (t.windows.ListingBlocked() && ++blockedRounds == 300) t.windows.ReleaseListings();
  };
  const std::uint32_t startTick = t.windows.tick;
  Choose("D");
  const std::uint32_t elapsed = t.windows.tick - startTick;
  const Paths progress = CaptionsOf(Control::标签4);
  ASSERT_GE(t.windows.drainCount, 300);
  EXPECT_GT(progress.size(), 2u);  // the start, some updates, the restore
  EXPECT_LE(progress.size(), 2 + elapsed / 250);
}

struct HandlerWrite {
  const char* name;
  ColorRef color;
  AnsiText caption;
};

TEST_F(DriveSelectionTest, WithoutAWorkerTheWindowAnswersAtUsualPlacesAndDuringTheWalk) {
  t.windows.Fail(FakeOp::kStartWorker);
  // 30 top-level folders, each listed at the usual places (below each of
  // them), then the walk; the game lies two levels down.
  constexpr std::size_t kTopLevel = 30;
  for (std::size_t i = 0; i < kTopLevel; ++i) t.windows.AddDirectory("D:\\f" + std::to_string(10 + i));
  t.windows.AddFile("D:\\f39\\LOL\\LeagueClient\\system.yaml");
  std::vector<std::size_t> listedAtDrains;
  t.windows.onDrain = [&] { listedAtDrains.push_back(t.windows.listedDirectories.size()); };
  Choose("D");

  EXPECT_EQ(t.windows.workersStarted, 0);
  EXPECT_EQ(t.state.installRoot, AnsiText("D:\\f39\\LOL"));
  // The drive root and every top-level folder are listed at usual places
  // before the walk lists anything: the window answered in between.
  const std::size_t usualPlaceListings = 1 + kTopLevel;
  EXPECT_TRUE(std::any_of(listedAtDrains.begin(), listedAtDrains.end(),
                          [&](std::size_t n) { return n > 0 && n < usualPlaceListings; }));
  EXPECT_TRUE(std::any_of(listedAtDrains.begin(), listedAtDrains.end(),
                          [&](std::size_t n) { return n > usualPlaceListings; }));
}

TEST_F(DriveSelectionTest, AStatusWrittenByAHandlerDuringTheSearchStays) {
  const HandlerWrite writes[] = {
      {"success message", StatusColor::kTeal, kLogsPurged},
      {"refusal clears the line", kBlack, ""},
  };
  for (const HandlerWrite& write : writes) {
    TestApp app;
    for (int i = 0; i < 5; ++i) app.windows.AddFile("D:\\dir" + std::to_string(i) + "\\system.yaml");
    app.windows.tickStep = 1000;
    app.windows.BlockListing("D:\\dir4\\");
    int drains = 0;
    std::size_t logAtWrite = 0;
    app.windows.onDrain = [&] {
      if (++drains == 5) app.windows.ReleaseListings();
      if (drains != 3) return;
      app.controls.SetTextColor(Control::标签4, write.color);
      app.controls.SetCaption(Control::标签4, write.caption);
      logAtWrite = app.controls.captionLog.size();
    };
    app.controls.drive = "D";
    DriveSearches appSearches;
    OnDriveChanged(app.app, appSearches);
    ASSERT_GT(drains, 3) << write.name;
    EXPECT_EQ(app.controls.Caption(Control::标签4), write.caption) << write.name;
    EXPECT_EQ(app.controls.TextColor(Control::标签4), write.color) << write.name;
    EXPECT_EQ(app.controls.captionLog.size(), logAtWrite) << write.name;
  }
}

TEST_F(DriveSelectionTest, NestedSearchesKeepTheBusyCursorAndGiveBackTheFirstCaption) {
  AddLateGameFolder(t.windows);
  t.windows.AddDirectory("D:\\x");
  t.windows.tickStep = 1000;
  bool busyAfterNested = false;
  t.windows.onDrain = [&] {
    ASSERT_TRUE(t.windows.AwaitBlockedListings(1));
    t.windows.onDrain = nullptr;
    Choose("D");
    busyAfterNested = t.controls.busy;
  };
  Choose("C");
  EXPECT_TRUE(busyAfterNested);
  EXPECT_FALSE(t.controls.busy);
  EXPECT_EQ(searches.Running(), 0);
  EXPECT_EQ(t.controls.Caption(Control::标签4), "");
  EXPECT_EQ(t.controls.TextColor(Control::标签4), kBlack);
}

TEST(SearchProgressText, IsShortChineseInCodePage936) {
  // 正在搜索 D: 盘，已搜 1234 个文件夹
  EXPECT_EQ(SearchProgressText("D", 1234),
            "\xD5\xFD\xD4\xDA\xCB\xD1\xCB\xF7 D: \xC5\xCC\xA3\xAC\xD2\xD1\xCB\xD1 1234 "
            "\xB8\xF6\xCE\xC4\xBC\xFE\xBC\xD0");
}

}  // namespace
}  // namespace velmora
