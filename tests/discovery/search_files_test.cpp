#include "discovery/search_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "core/pending_folders.h"
#include "discovery/client_folder.h"
#include "platform/text_search.h"
#include "platform/wildcard.h"
#include "tests/support/fake_windows.h"

namespace velmora {
namespace {

using Paths = std::vector<AnsiText>;

class SearchFilesTest : public ::testing::Test {
 protected:
  SearchFilesTest() { windows.AddDrive('D'); }

  Paths Search(const AnsiText& directory, const AnsiText& patternSet, SearchCallbacks callbacks = {}) {
    Paths found;
    callbacks.found = [&](AnsiText path) { found.push_back(std::move(path)); };
    SearchFiles(windows, directory, patternSet, callbacks);
    return found;
  }

  FakeWindows windows;
};

// The matches of a search of D:\ for system.yaml. A walk that entered
// folder links could go on for ever; it is stopped at 100 listings, or
// where the caller's `stop` says.
Paths SearchOfD(FakeWindows& world, SearchCallbacks callbacks = {}, const ListingThreads& threads = {}) {
  Paths found;
  callbacks.found = [&](AnsiText path) { found.push_back(std::move(path)); };
  callbacks.stop = [&world, stop = callbacks.stop] { return world.Listed().size() > 100 || (stop && stop()); };
  SearchFiles(world, "D:\\", "system.yaml", callbacks, threads);
  return found;
}

// SearchOfD on a thread of its own, so that the test can hold and release
// its listings meanwhile. It stops at a deadline, so that a listing that
// never comes back fails the test rather than hangs it.
class SearchAside {
 public:
  SearchAside(FakeWindows& world, SearchCallbacks callbacks, const ListingThreads& threads)
      : world_(world),
        thread_([this, callbacks = std::move(callbacks), threads]() mutable {
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
          callbacks.stop = [this, deadline] { return timedOut_ = std::chrono::steady_clock::now() > deadline; };
          found_ = SearchOfD(world_, callbacks, threads);
        }),
        id_(thread_.get_id()) {}
  ~SearchAside() { Finish(); }
  SearchAside(const SearchAside&) = delete;
  SearchAside& operator=(const SearchAside&) = delete;

  // Releases every listing still held and waits for the search to end.
  void Finish() {
    if (!thread_.joinable()) return;
    world_.ReleaseListings();
    thread_.join();
  }
  // After Finish: the matches, and whether the search ran into the deadline.
  const Paths& Found() const { return found_; }
  bool TimedOut() const { return timedOut_; }
  // The walk's own thread.
  std::thread::id Id() const { return id_; }

 private:
  FakeWindows& world_;
  Paths found_;
  bool timedOut_ = false;
  std::thread thread_;
  const std::thread::id id_;
};

// The stand-in lists a folder by name, like NTFS, so "a" comes before
// "system.yaml" and the folder's own match must still come first.
TEST_F(SearchFilesTest, OwnMatchesComeFirstThenTheFoldersLevelByLevel) {
  for (const char* path : {"D:\\a\\b\\c\\system.yaml", "D:\\a\\b\\system.yaml", "D:\\a\\d\\system.yaml",
                           "D:\\a\\system.yaml", "D:\\system.yaml", "D:\\z\\system.yaml"}) {
    windows.AddFile(path);
  }
  EXPECT_EQ(Search("D:\\", "system.yaml"),
            (Paths{"D:\\system.yaml", "D:\\a\\system.yaml", "D:\\z\\system.yaml", "D:\\a\\b\\system.yaml",
                   "D:\\a\\d\\system.yaml", "D:\\a\\b\\c\\system.yaml"}));
}

TEST_F(SearchFilesTest, ListsEachDirectoryOnceAndKeepsTheCallersText) {
  windows.AddFile("D:\\Games\\x\\system.yaml");
  windows.AddDirectory("D:\\Games\\y");
  windows.AddDirectory("D:\\Other");
  const AnsiText directory = "D:\\Games";
  Search(directory, "system.yaml|*.txt");
  EXPECT_EQ(directory, "D:\\Games");
  EXPECT_EQ(windows.listedDirectories, (Paths{"D:\\Games\\", "D:\\Games\\x\\", "D:\\Games\\y\\"}));
}

// A tree of entries below D:\ ("\" at the end: a folder), what the search
// finds in it, and in which order.
struct OrderCase {
  const char* name;
  Paths entries;
  Paths found;
  Paths unlistable = {};  // folders that cannot be listed
};

void AddEntries(FakeWindows& world, const Paths& entries) {
  for (const AnsiText& entry : entries) {
    if (!entry.empty() && entry.back() == '\\') {
      world.AddDirectory("D:\\" + entry.substr(0, entry.size() - 1));
    } else {
      world.AddFile("D:\\" + entry);
    }
  }
}

// How the walk lists: alone, or with listers ahead of it, a window of one
// folder up to more than a whole level; the first row is the walk alone.
struct Threads {
  const char* name;
  ListingThreads threads;
  bool noThreadStarts = false;
};
const Threads kThreadings[] = {
    {"alone", {}},
    {"one lister, one folder ahead", {1, 1, nullptr}},
    {"two listers, three folders ahead", {2, 3, nullptr}},
    {"four listers, 64 folders ahead", {4, 64, nullptr}},
    {"listers that cannot start", {3, 8, nullptr}, true},
};

// The first folders of the level below D:\ that the entries make, in
// listing order, as many as are sure to be listed at the same time by the
// walk and `listers` threads listing at most `ahead` folders ahead of it:
// the walk takes the level's first folder out of the window as it first
// fills it and lists it itself, and each lister takes the oldest folder of
// the window not yet taken. So, held, these all come to wait at their
// holds, whichever thread lists which; with more, one would wait for a
// thread.
Paths FolderLevelListedAtOnce(const Paths& entries, int listers, std::size_t ahead) {
  if (listers <= 0) return {};
  std::map<AnsiText, AnsiText> level;  // by the key the stand-in lists them by
  for (const AnsiText& entry : entries) {
    const std::vector<AnsiText> parts = SplitText(entry, '\\');
    // The client's folder is listed with the folder holding it, not at its level.
    if (parts.size() > 1 && !IsClientFolderName(parts[0])) level.emplace(FoldCase(parts[0]), parts[0]);
  }
  const std::size_t atOnce = 1 + std::min(static_cast<std::size_t>(listers), ahead);
  Paths folders;
  for (const auto& [key, name] : level) {
    if (folders.size() == atOnce) break;
    folders.push_back("D:\\" + name + "\\");
  }
  return folders;
}

// Waits until a listing of each folder of `held` waits at its hold, then
// lets them go one at a time, the last first, each once the one before it
// has been read.
void ReleaseTheLastFirst(FakeWindows& world, const Paths& held) {
  for (const AnsiText& folder : held) {
    if (!world.AwaitListingBlocked(folder)) {
      ADD_FAILURE() << folder << " never came to its hold";
      return;
    }
  }
  for (auto folder = held.rbegin(); folder != held.rend(); ++folder) {
    EXPECT_TRUE(world.ReleaseListing(*folder)) << *folder << " was not read after its release";
  }
}

// Level by level: the shallower match first wherever it lies in listing
// order; at one depth the order the folders were found in. With listers,
// the folders of the first level are held and their listings finish the
// last first: a walk that took listings as they finish, rather than in its
// own order, would read them out of order.
TEST_F(SearchFilesTest, TheOrderOfTheWalk) {
  const OrderCase cases[] = {
      {"shallow install behind a deep folder listed first",
       {"A\\1\\2\\3\\4\\LeagueClient\\system.yaml", "B\\LOL\\LeagueClient\\system.yaml"},
       {"D:\\B\\LOL\\LeagueClient\\system.yaml", "D:\\A\\1\\2\\3\\4\\LeagueClient\\system.yaml"}},
      {"installs at three depths, the deepest listed first",
       {"a\\b\\c\\LeagueClient\\system.yaml", "m\\n\\LeagueClient\\system.yaml", "z\\LeagueClient\\system.yaml"},
       {"D:\\z\\LeagueClient\\system.yaml", "D:\\m\\n\\LeagueClient\\system.yaml",
        "D:\\a\\b\\c\\LeagueClient\\system.yaml"}},
      {"three at one depth: in the order their parents were found",
       {"b\\y\\LeagueClient\\system.yaml", "a\\z\\LeagueClient\\system.yaml", "c\\x\\LeagueClient\\system.yaml"},
       {"D:\\a\\z\\LeagueClient\\system.yaml", "D:\\b\\y\\LeagueClient\\system.yaml",
        "D:\\c\\x\\LeagueClient\\system.yaml"}},
      {"folders side by side: their own matches in listing order",
       {"d\\system.yaml", "c\\system.yaml", "b\\system.yaml", "a\\system.yaml"},
       {"D:\\a\\system.yaml", "D:\\b\\system.yaml", "D:\\c\\system.yaml", "D:\\d\\system.yaml"}},
      {"a client folder goes with the folder holding it",
       {"a\\b\\system.yaml", "z\\LeagueClient\\system.yaml", "z\\LeagueClient\\x\\system.yaml"},
       {"D:\\z\\LeagueClient\\system.yaml", "D:\\a\\b\\system.yaml", "D:\\z\\LeagueClient\\x\\system.yaml"}},
      {"only a folder named exactly LeagueClient",
       {"a\\b\\system.yaml", "z\\leagueclient\\system.yaml", "z\\LeagueClient - 副本\\system.yaml"},
       {"D:\\a\\b\\system.yaml", "D:\\z\\leagueclient\\system.yaml", "D:\\z\\LeagueClient - 副本\\system.yaml"}},
      {"a folder's own file before anything deeper, though listed after its folders",
       {"x\\a\\system.yaml", "x\\system.yaml", "y\\system.yaml"},
       {"D:\\x\\system.yaml", "D:\\y\\system.yaml", "D:\\x\\a\\system.yaml"}},
      {"the next level in the order its parents were listed",
       {"b\\2\\c\\system.yaml", "b\\1\\system.yaml", "a\\9\\system.yaml", "a\\9\\x\\system.yaml"},
       {"D:\\a\\9\\system.yaml", "D:\\b\\1\\system.yaml", "D:\\a\\9\\x\\system.yaml", "D:\\b\\2\\c\\system.yaml"}},
      // 乗 is 81 5C: its second byte is no separator.
      {"a folder ending in 乗",
       {"乗\\system.yaml", "乗\\乗\\system.yaml", "a乗b\\c\\system.yaml"},
       {"D:\\乗\\system.yaml", "D:\\a乗b\\c\\system.yaml", "D:\\乗\\乗\\system.yaml"}},
      {"empty folders and no match", {"a\\", "b\\c\\", "d\\readme.txt"}, {}},
      {"a folder that cannot be listed is passed over at its level",
       {"a\\locked\\system.yaml", "a\\locked\\LeagueClient\\system.yaml", "a\\open\\x\\LeagueClient\\system.yaml",
        "b\\system.yaml"},
       {"D:\\b\\system.yaml", "D:\\a\\open\\x\\LeagueClient\\system.yaml"},
       {"D:\\a\\locked"}},
  };
  std::size_t listedByListers = 0;
  for (const OrderCase& c : cases) {
    // The walk alone, then with listers ahead of it: the same matches in
    // the same order, and the same counts told at the same points.
    std::vector<std::uint32_t> countsAlone;
    for (const Threads& t : kThreadings) {
      SCOPED_TRACE(c.name);
      FakeWindows world;
      AddEntries(world, c.entries);
      for (const AnsiText& folder : c.unlistable) world.SetUnlistable(folder);
      if (t.noThreadStarts) world.Fail(FakeOp::kStartWorker);
      const Paths held = FolderLevelListedAtOnce(c.entries, t.noThreadStarts ? 0 : t.threads.listers, t.threads.ahead);
      for (const AnsiText& folder : held) world.BlockListing(folder);
      std::vector<std::uint32_t> counts;
      SearchCallbacks callbacks;
      // A walk slower than its listers, so that they list most folders.
      callbacks.listed = [&](std::uint32_t foldersListed) {
        counts.push_back(foldersListed);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      };
      SearchAside search(world, callbacks, t.threads);
      ReleaseTheLastFirst(world, held);
      search.Finish();
      world.JoinWorkers();
      EXPECT_FALSE(search.TimedOut()) << c.name << ", " << t.name;
      const Paths& found = search.Found();
      listedByListers += std::count_if(world.listingThreads.begin(), world.listingThreads.end(),
                                       [&](std::thread::id id) { return id != search.Id(); });
      EXPECT_EQ(found, c.found) << c.name << ", " << t.name;
      if (t.threads.listers == 0) countsAlone = counts;
      EXPECT_EQ(counts, countsAlone) << c.name << ", " << t.name;
      // Every folder once.
      Paths listed = world.listedDirectories;
      std::sort(listed.begin(), listed.end());
      EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end()) << c.name << ", " << t.name;
    }
  }
  // The listers did list: the table tried their order, not only the walk's.
  EXPECT_GT(listedByListers, 20u);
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
    Paths found;
    SearchCallbacks callbacks;
    callbacks.found = [&](AnsiText path) { found.push_back(std::move(path)); };
    SearchFiles(world, "D:\\x", c.patternSet, callbacks);
    EXPECT_EQ(found, c.expected) << c.name;
  }
}

TEST_F(SearchFilesTest, ADirectoryWithTheNameIsNoMatchButIsSearched) {
  windows.AddFile("D:\\system.yaml\\system.yaml");
  EXPECT_EQ(Search("D:\\", "system.yaml"), (Paths{"D:\\system.yaml\\system.yaml"}));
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
  EXPECT_EQ(Search("D:\\", "system.yaml"), (Paths{"D:\\z\\system.yaml", "D:\\a\\open\\system.yaml"}));
  const Paths& listed = windows.listedDirectories;
  EXPECT_NE(std::find(listed.begin(), listed.end(), "D:\\a\\locked\\"), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), LongDirectory() + "\\"), listed.end());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "D:\\a\\locked\\deeper\\"), listed.end());
}

// Folder links are never entered: what a link leads to is listed in its own
// place, or lies outside the drive, and a link to an ancestor loops. A volume
// mounted in a folder, and reparse folders that are no links, are folders of
// their own and are walked.
TEST_F(SearchFilesTest, FolderLinksAreNeverEntered) {
  struct LinkCase {
    const char* name;
    std::function<void(FakeWindows&)> make;
    Paths found;
    Paths listed;
  };
  const LinkCase cases[] = {
      {"a junction to its own folder",
       [](FakeWindows& w) {
         w.AddFile("D:\\a\\system.yaml");
         w.AddFolderLink("D:\\a\\loop", "D:\\a");
         w.AddFile("D:\\b\\c\\LeagueClient\\system.yaml");
       },
       {"D:\\a\\system.yaml", "D:\\b\\c\\LeagueClient\\system.yaml"},
       {"D:\\", "D:\\a\\", "D:\\b\\", "D:\\b\\c\\", "D:\\b\\c\\LeagueClient\\"}},
      {"a symbolic link and a link Wine lists without a tag, both to the drive's root",
       [](FakeWindows& w) {
         w.AddFolderLink("D:\\a\\up", "D:\\", kReparseTagSymbolicLink);
         w.AddFolderLink("D:\\a\\wine", "D:\\", 0);
         w.AddFile("D:\\a\\b\\system.yaml");
       },
       {"D:\\a\\b\\system.yaml"},
       {"D:\\", "D:\\a\\", "D:\\a\\b\\"}},
      {"a client folder linked to another disk",
       [](FakeWindows& w) {
         w.AddFile("E:\\LOL\\LeagueClient\\system.yaml");
         w.AddFolderLink("D:\\LOL\\LeagueClient", "E:\\LOL\\LeagueClient");
       },
       {},
       {"D:\\", "D:\\LOL\\"}},
      {"a second disk mounted in a folder",
       [](FakeWindows& w) {
         w.AddFile("E:\\LOL\\LeagueClient\\system.yaml");
         w.AddMountedVolume("D:\\Games", 'E');
       },
       {"D:\\Games\\LOL\\LeagueClient\\system.yaml"},
       {"D:\\", "D:\\Games\\", "D:\\Games\\LOL\\", "D:\\Games\\LOL\\LeagueClient\\"}},
      {"a cloud placeholder and a deduplicated folder",
       [](FakeWindows& w) {
         w.AddReparseFolder("D:\\OneDrive", kReparseTagCloud);
         w.AddFile("D:\\OneDrive\\system.yaml");
         w.AddReparseFolder("D:\\Shared", kReparseTagDedup);
         w.AddFile("D:\\Shared\\x\\system.yaml");
       },
       {"D:\\OneDrive\\system.yaml", "D:\\Shared\\x\\system.yaml"},
       {"D:\\", "D:\\OneDrive\\", "D:\\Shared\\", "D:\\Shared\\x\\"}},
  };
  for (const LinkCase& c : cases) {
    FakeWindows world;
    world.AddDrive('D');
    c.make(world);
    EXPECT_EQ(SearchOfD(world), c.found) << c.name;
    EXPECT_EQ(world.listedDirectories, c.listed) << c.name;
    // Listers pass over the same links: the same folders, listed side by side.
    FakeWindows parallel;
    parallel.AddDrive('D');
    c.make(parallel);
    EXPECT_EQ(SearchOfD(parallel, {}, {3, 8, nullptr}), c.found) << c.name;
    parallel.JoinWorkers();
    Paths listed = parallel.listedDirectories;
    std::sort(listed.begin() + 1, listed.end());
    Paths expected = c.listed;
    std::sort(expected.begin() + 1, expected.end());
    EXPECT_EQ(listed, expected) << c.name;
  }
}

// Two links back to the drive's root in every folder would double the
// folders waiting at every level: a search of a drive without the game
// would never end. Passing over the links, the walk lists each of the
// drive's own folders once, so the folders waiting are never more than
// those. (A walk that entered the links is stopped at ten times as many
// listings, so that it fails rather than runs on.)
TEST_F(SearchFilesTest, LinksBackToTheRootInEveryFolderEndWithEachFolderListedOnce) {
  Paths ownFolders = {"D:\\"};
  for (const char* top : {"a", "b", "c"}) {
    for (const char* sub : {"", "\\x", "\\y", "\\x\\deeper"}) {
      const AnsiText folder = AnsiText("D:\\") + top + sub;
      windows.AddDirectory(folder);
      ownFolders.push_back(folder + "\\");
    }
  }
  for (const AnsiText& folder : Paths(ownFolders)) {
    windows.AddFolderLink(folder + "back", "D:\\", 0);
    windows.AddFolderLink(folder + "again", "D:\\");
  }
  SearchCallbacks callbacks;
  callbacks.stop = [&] { return windows.listedDirectories.size() > 10 * ownFolders.size(); };
  EXPECT_EQ(Search("D:\\", "system.yaml", callbacks), Paths{});
  Paths listed = windows.listedDirectories;
  std::sort(listed.begin(), listed.end());
  std::sort(ownFolders.begin(), ownFolders.end());
  EXPECT_EQ(listed, ownFolders);
}

TEST_F(SearchFilesTest, NoListingAtAllYieldsNothing) {
  windows.AddFile("D:\\system.yaml");
  windows.Fail(FakeOp::kListDirectory);
  EXPECT_EQ(Search("D:\\", "system.yaml"), Paths{});
}

// Three matches in three directories, in this order.
void AddThreeMatches(FakeWindows& world) {
  world.AddFile("D:\\a\\system.yaml");
  world.AddFile("D:\\b\\system.yaml");
  world.AddFile("D:\\c\\system.yaml");
}

TEST_F(SearchFilesTest, StopsRightAfterTheMatchTheCallerWaitedFor) {
  AddThreeMatches(windows);
  std::size_t seen = 0;
  SearchCallbacks callbacks;
  callbacks.stop = [&] { return seen == 2; };
  Paths found;
  callbacks.found = [&](AnsiText path) {
    found.push_back(std::move(path));
    ++seen;
  };
  SearchFiles(windows, "D:\\", "system.yaml", callbacks);
  EXPECT_EQ(found, (Paths{"D:\\a\\system.yaml", "D:\\b\\system.yaml"}));
  EXPECT_EQ(windows.listedDirectories, (Paths{"D:\\", "D:\\a\\", "D:\\b\\"}));
}

TEST_F(SearchFilesTest, StoppedBeforeItStartsListsNothing) {
  AddThreeMatches(windows);
  SearchCallbacks callbacks;
  callbacks.stop = [] { return true; };
  EXPECT_EQ(Search("D:\\", "system.yaml", callbacks), Paths{});
  EXPECT_TRUE(windows.listedDirectories.empty());
}

// The count goes to the caller after each listing and each match.
TEST_F(SearchFilesTest, TellsTheCountOfFoldersListedWhereItMayEnd) {
  AddThreeMatches(windows);
  std::vector<std::uint32_t> told;
  SearchCallbacks callbacks;
  callbacks.listed = [&](std::uint32_t foldersListed) { told.push_back(foldersListed); };
  Search("D:\\", "system.yaml", callbacks);
  // D:\ listed; then a, its match; b, its match; c, its match.
  EXPECT_EQ(told, (std::vector<std::uint32_t>{1, 2, 2, 3, 3, 4, 4}));

}

// A level of 100 folders, each holding a match: D:\f00 ... D:\f99.
void AddWideLevel(FakeWindows& world) {
  for (int i = 0; i < 100; ++i) world.AddFile("D:\\f" + std::to_string(100 + i).substr(1) + "\\system.yaml");
}

Paths Folders(int from, int to) {
  Paths out;
  for (int i = from; i < to; ++i) out.push_back("D:\\f" + std::to_string(100 + i).substr(1) + "\\");
  return out;
}

// While the walk waits for one folder, its listers list the folders after
// it only as far as the window reaches, not the rest of the level.
TEST(ListersAhead, ListNoFurtherThanTheWindowAheadOfTheFolderBeingRead) {
  FakeWindows world;
  AddWideLevel(world);
  world.BlockListing("D:\\f00\\");
  constexpr std::size_t kAhead = 5;
  Paths found;
  std::thread walk([&] {
    SearchCallbacks callbacks;
    callbacks.found = [&](AnsiText path) { found.push_back(std::move(path)); };
    SearchFiles(world, "D:\\", "system.yaml", callbacks, {3, kAhead, nullptr});
  });
  ASSERT_TRUE(world.AwaitBlockedListings(1));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (world.Listed().size() < 2 + kAhead && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // time to list more, were it allowed
  Paths listed = world.Listed();
  std::sort(listed.begin() + 1, listed.end());  // the threads list side by side
  Paths expected = {"D:\\", "D:\\f00\\"};
  for (const AnsiText& folder : Folders(1, 1 + kAhead)) expected.push_back(folder);
  EXPECT_EQ(listed, expected);
  world.ReleaseListings();
  walk.join();
  ASSERT_EQ(found.size(), 100u);
  EXPECT_EQ(found.front(), "D:\\f00\\system.yaml");
  EXPECT_EQ(found.back(), "D:\\f99\\system.yaml");
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
}

// The walk's own stop (at the install root) ends its listers: what they
// list stays within the window ahead of where the walk stopped.
TEST(ListersAhead, EndWhenTheWalkStops) {
  FakeWindows world;
  AddWideLevel(world);
  constexpr std::size_t kAhead = 8;
  Paths found;
  SearchCallbacks callbacks;
  callbacks.found = [&](AnsiText path) { found.push_back(std::move(path)); };
  callbacks.stop = [&] { return found.size() == 3; };
  SearchFiles(world, "D:\\", "system.yaml", callbacks, {3, kAhead, nullptr});
  world.JoinWorkers();
  EXPECT_EQ(found, (Paths{"D:\\f00\\system.yaml", "D:\\f01\\system.yaml", "D:\\f02\\system.yaml"}));
  // The root, the three folders read and at most the window after them,
  // of a level of 100.
  EXPECT_LE(world.listedDirectories.size(), 1 + 3 + kAhead);
}

// A lister whose listing runs out of memory gives its folder back and
// ends: the folder is listed once more (by the walk, when no lister is
// left), the search finds everything in its order, and nothing waits for
// the lister that is gone. Memory runs out midway through the listing, so
// what the lister had read of it must not count either.
TEST(ListersAhead, OneThatRunsOutOfMemoryGivesItsFolderBack) {
  struct Row {
    const char* name;
    ListingThreads threads;
  };
  const Row rows[] = {
      {"the one lister", {1, 2, nullptr}},
      {"one of three listers", {3, 8, nullptr}},
  };
  for (const Row& row : rows) {
    FakeWindows world;
    AddEntries(world, {"a\\system.yaml", "b\\system.yaml", "b\\x\\system.yaml", "c\\system.yaml"});
    // The walk lists the level's first folder itself: held there, it
    // leaves the second to a lister.
    world.BlockListing("D:\\a\\");
    world.BlockListing("D:\\b\\");
    world.RunOutOfMemoryInListing("D:\\b\\");
    SearchAside search(world, {}, row.threads);
    if (world.AwaitListingBlocked("D:\\a\\") && world.AwaitListingBlocked("D:\\b\\")) {
      EXPECT_TRUE(world.ReleaseListing("D:\\a\\")) << row.name;
      EXPECT_TRUE(world.ReleaseListing("D:\\b\\")) << row.name;
    } else {
      ADD_FAILURE() << row.name << ": the listings of a and b never came to their holds";
    }
    search.Finish();
    world.JoinWorkers();
    EXPECT_FALSE(search.TimedOut()) << row.name;
    EXPECT_EQ(search.Found(),
              (Paths{"D:\\a\\system.yaml", "D:\\b\\system.yaml", "D:\\c\\system.yaml", "D:\\b\\x\\system.yaml"}))
        << row.name;
    std::vector<std::thread::id> listersOfB;
    for (std::size_t i = 0; i < world.listedDirectories.size(); ++i) {
      if (world.listedDirectories[i] == "D:\\b\\") listersOfB.push_back(world.listingThreads[i]);
    }
    ASSERT_EQ(listersOfB.size(), 2u) << row.name;
    EXPECT_NE(listersOfB[0], search.Id()) << row.name;
    // With no lister left, the walk lists it itself.
    if (row.threads.listers == 1) {
      EXPECT_EQ(listersOfB[1], search.Id()) << row.name;
    }
  }
}

TEST(PendingFolders, FirstInFirstOutInOneBlockThatShrinks) {
  PendingFolders pending;
  AnsiText path;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 1000; ++i) pending.Push("D:\\folder" + std::to_string(i) + "\\", "乗");
    for (int i = 0; i < 990; ++i) {
      ASSERT_FALSE(pending.Empty());
      pending.Pop(path);
    }
    // Ten paths of at most 21 bytes and their zeros wait; little more is held.
    EXPECT_LE(pending.BytesHeld(), 2 * 10 * 22u) << round;
    for (int i = 990; i < 1000; ++i) {
      pending.Pop(path);
      EXPECT_EQ(path, "D:\\folder" + std::to_string(i) + "\\乗\\");
    }
    EXPECT_TRUE(pending.Empty());
  }
}

}  // namespace
}  // namespace velmora
