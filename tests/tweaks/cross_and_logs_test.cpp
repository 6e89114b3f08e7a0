/*
 * Exercises the Cross and log tweaks against a FakeWindows file tree, each test comparing a whole
 * Snapshot() with the snapshot taken before the call, less the entries the step must delete, move
 * or create. DeleteFilesByPattern and CreateDirectoryPath run from tables of cases, and each row
 * builds a fresh FakeWindows so no deletion or flag leaks into the next row. ApplyCrossBoost runs
 * through CrossStep, and its cases also check the 标签4 status, message boxes and the root left in
 * AppState. PurgeLogs is checked for its teal report and for its refusal on an empty root.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/texts.h"
#include "tests/support/game_tree.h"
#include "tweaks/cross_and_logs.h"

namespace velmora {
namespace {

using Box = FakeControls::MessageBoxRecord;

// ---- DeleteFilesByPattern ------------------------------------------------

TEST(DeleteFilesByPattern, DeletesLongNameMatchesOnlyAndSkipsDotFolders) {
  // GameTree builds the whole install under D:\Games\LOL, so the expected tree is everything
  // except the GameLogFiles entries: every look-alike name and every log below a dot folder must
  // survive.
  GameTree tree;
  Files expected = tree.windows.Snapshot();
  ErasePurgedLogs(tree, expected);
  // A named variable is needed because DeleteFilesByPattern changes the caller's text, as the
  // check on the directory below shows.
  AnsiText directory = GameTree::kRoot;

  const std::int32_t count = DeleteFilesByPattern(tree.windows, directory, "*.log", true);

  EXPECT_EQ(tree.windows.Snapshot(), expected);
  // GameLogFiles lists eight paths, so the returned count must be 8.
  EXPECT_EQ(count, static_cast<std::int32_t>(GameTree::Logs().size()));
  EXPECT_EQ(directory, AnsiText(GameTree::kRoot) + "\\");  // the caller's text gains the backslash
  // A listed path containing "\." would mean the walk entered a folder whose name starts with a
  // dot, such as .git or Game\.hidden; listing one fails the test even if nothing in it was
  // deleted.
  for (const AnsiText& listed : tree.windows.listedDirectories) {
    EXPECT_EQ(FindText(listed, "\\."), -1) << "entered " << listed;
  }
}

TEST(DeleteFilesByPattern, ListsEachFolderOnceWithItsTrailingBackslash) {
  FakeWindows windows;
  // The expected list holds exactly three folders, each once and with a trailing backslash, and
  // the .git folder is not among them.
  windows.AddFile("D:\\LOL\\a.log");
  windows.AddFile("D:\\LOL\\Game\\b.log");
  // The folder name ends in a character whose trailing byte equals a backslash, yet the expected
  // listing still shows a backslash added after it.
  windows.AddFile("D:\\LOL\\日志乗\\c.log");
  windows.AddDirectory("D:\\LOL\\.git");
  AnsiText directory = "D:\\LOL";

  DeleteFilesByPattern(windows, directory, "*.log", true);

  EXPECT_EQ(windows.listedDirectories,
            (std::vector<AnsiText>{"D:\\LOL\\", "D:\\LOL\\Game\\", "D:\\LOL\\日志乗\\"}));
}

// Logs reached through a folder link are not the install's: a link out of
// it (a log folder moved to another disk, a user's folder linked in) is
// left alone, and links back into it cannot make the purge loop. A disk
// mounted in a folder of the install is part of it.
TEST(DeleteFilesByPattern, PassesOverFolderLinks) {
  FakeWindows windows;
  windows.AddFile("D:\\LOL\\a.log");
  windows.AddFile("E:\\Users\\me\\keep.log");
  // Mine points out of the install to E:, where keep.log must survive.
  windows.AddFolderLink("D:\\LOL\\Mine", "E:\\Users\\me");
  // Two links back to the root, added with a tag argument of 0 and with kReparseTagSymbolicLink;
  // entering either would list D:\LOL again and loop.
  windows.AddFolderLink("D:\\LOL\\Game\\up", "D:\\LOL", 0);
  windows.AddFolderLink("D:\\LOL\\Game\\again", "D:\\LOL", kReparseTagSymbolicLink);
  windows.AddFile("D:\\LOL\\Game\\b.log");
  windows.AddMountedVolume("D:\\LOL\\Logs", 'F');
  windows.AddFile("F:\\c.log");
  AnsiText directory = "D:\\LOL";

  // 3 is a.log, Game\b.log and F:\c.log reached through Logs.
  EXPECT_EQ(DeleteFilesByPattern(windows, directory, "*.log", true), 3);
  EXPECT_TRUE(windows.Exists("E:\\Users\\me\\keep.log"));
  EXPECT_EQ(windows.listedDirectories,
            (std::vector<AnsiText>{"D:\\LOL\\", "D:\\LOL\\Game\\", "D:\\LOL\\Logs\\"}));
}

// One row of the Cases table: what the caller passes and how its text must come back, the
// recursion flag, extra setup, the exact files to delete and the count to start from.
struct PurgeCase {
  const char* name;
  AnsiText directory;           // as the caller passes it
  AnsiText directoryAfter;      // the caller's text afterwards
  bool recursive;
  // Runs after the shared files are added and before the expected snapshot is taken, so its
  // read-only, held or unlistable flags are part of the starting tree.
  std::function<void(FakeWindows&)> arrange;
  std::vector<AnsiText> deleted;  // every other entry stays
  // Passed as the last argument; the returned count must be this plus the deleted entries, so 5 +
  // 2 = 7 in the carried-on row.
  std::int32_t startCount;
};

TEST(DeleteFilesByPattern, Cases) {
  const AnsiText jou = "乗";  // 81 5C: its second byte looks like "\"
  // Every row runs on the same tree built in the loop, so rows differ only in arguments and setup.
  const PurgeCase cases[] = {
      {"without recursion only the folder itself", "D:\\LOL", "D:\\LOL\\", false, [](FakeWindows&) {},
       {"D:\\LOL\\a.log", "D:\\LOL\\B.LOG"}, 0},
      {"the running count is carried on", "D:\\LOL", "D:\\LOL\\", false, [](FakeWindows&) {},
       {"D:\\LOL\\a.log", "D:\\LOL\\B.LOG"}, 5},
      {"a trailing backslash is kept as it is", "D:\\LOL\\", "D:\\LOL\\", true, [](FakeWindows&) {},
       {"D:\\LOL\\a.log", "D:\\LOL\\B.LOG", "D:\\LOL\\Game\\c.log", "D:\\LOL\\" + jou + "\\d.log"}, 0},
      {"a root ending in 乗 gains its backslash", "D:\\LOL\\" + jou, "D:\\LOL\\" + jou + "\\", true,
       [](FakeWindows&) {}, {"D:\\LOL\\" + jou + "\\d.log"}, 0},
      {"held-open and read-only logs are skipped", "D:\\LOL", "D:\\LOL\\", true,
       [](FakeWindows& w) {
         // Each flag makes one matching log undeletable; the purge skips it and goes on, so B.LOG
         // and the 乗 folder's d.log are still deleted.
         w.SetHeldOpen("D:\\LOL\\a.log");
         w.SetReadOnly("D:\\LOL\\Game\\c.log");
       },
       {"D:\\LOL\\B.LOG", "D:\\LOL\\" + jou + "\\d.log"}, 0},
      {"a folder that cannot be listed is passed over", "D:\\LOL", "D:\\LOL\\", true,
       [](FakeWindows& w) { w.SetUnlistable("D:\\LOL\\Game"); },
       {"D:\\LOL\\a.log", "D:\\LOL\\B.LOG", "D:\\LOL\\" + jou + "\\d.log"}, 0},
      {"a missing folder deletes nothing", "D:\\Missing", "D:\\Missing\\", true, [](FakeWindows&) {}, {}, 0},
  };
  for (const PurgeCase& c : cases) {
    FakeWindows windows;
    // Of these names only a.log, B.LOG and Game\c.log end in .log; a.log_old, b.logx and the bare
    // "log" must survive, and B.LOG being deleted shows the match ignores case.
    for (const char* name : {"a.log", "B.LOG", "a.log_old", "b.logx", "log", "Game\\c.log", "Game\\c.txt"}) {
      windows.AddFile(AnsiText("D:\\LOL\\") + name);
    }
    windows.AddFile("D:\\LOL\\" + jou + "\\d.log");
    // No row lists .git\e.log among its deletions, so a walk into the dot folder shows up as an
    // extra deletion.
    windows.AddFile("D:\\LOL\\.git\\e.log");
    c.arrange(windows);
    Files expected = windows.Snapshot();
    // ASSERT that exactly one entry was erased, so a misspelt path in a row fails at once instead
    // of weakening the expectation.
    for (const AnsiText& path : c.deleted) ASSERT_EQ(expected.erase(path), 1u) << c.name << ": " << path;
    AnsiText directory = c.directory;

    const std::int32_t count = DeleteFilesByPattern(windows, directory, "*.log", c.recursive, c.startCount);

    EXPECT_EQ(windows.Snapshot(), expected) << c.name;
    EXPECT_EQ(count, c.startCount + static_cast<std::int32_t>(c.deleted.size())) << c.name;
    EXPECT_EQ(directory, c.directoryAfter) << c.name;
  }
}

// ---- CreateDirectoryPath -------------------------------------------------

struct CreateCase {
  const char* name;
  AnsiText path;
  std::function<void(FakeWindows&)> arrange;
  // Folders expected to appear; each shows in Snapshot() with the value "<dir>".
  std::vector<AnsiText> created;
  bool result;
};

// A doubled backslash creates only D:\LOL\Cross, never a folder with an empty name, and a path
// under three characters or with a file in the way fails without creating anything.
TEST(CreateDirectoryPath, CreatesEveryMissingFolderAlongThePath) {
  const CreateCase cases[] = {
      {"nested", "D:\\a\\b\\c", [](FakeWindows&) {}, {"D:\\a", "D:\\a\\b", "D:\\a\\b\\c"}, true},
      {"partly there", "D:\\a\\b\\c", [](FakeWindows& w) { w.AddDirectory("D:\\a"); }, {"D:\\a\\b", "D:\\a\\b\\c"},
       true},
      {"already there", "D:\\a", [](FakeWindows& w) { w.AddDirectory("D:\\a"); }, {}, true},
      {"names ending in 乗", "D:\\游戏乗\\乗\\Cross", [](FakeWindows&) {},
       {"D:\\游戏乗", "D:\\游戏乗\\乗", "D:\\游戏乗\\乗\\Cross"}, true},
      {"a doubled backslash", "D:\\LOL\\\\Cross", [](FakeWindows& w) { w.AddDirectory("D:\\LOL"); },
       {"D:\\LOL\\Cross"}, true},
      {"fewer than three characters", "ab", [](FakeWindows&) {}, {}, false},
      {"a file in the way", "D:\\a\\b", [](FakeWindows& w) { w.AddFile("D:\\a"); }, {}, false},
      {"creation fails", "D:\\a\\b", [](FakeWindows& w) { w.Fail(FakeOp::kMakeDirectory); }, {}, false},
  };
  for (const CreateCase& c : cases) {
    FakeWindows windows;
    // Each row starts with drive D present, so the drive root is never among the created folders.
    windows.AddDrive('D');
    c.arrange(windows);
    Files expected = windows.Snapshot();
    for (const AnsiText& path : c.created) expected[path] = "<dir>";

    EXPECT_EQ(CreateDirectoryPath(windows, c.path), c.result) << c.name;

    EXPECT_EQ(windows.Snapshot(), expected) << c.name;
    // The path must be a folder exactly when the call reports success; with a file at D:\a, D:\a\b
    // is not.
    EXPECT_EQ(IsDirectory(windows, c.path), c.result) << c.name;
  }
}

// ---- ApplyCrossBoost -----------------------------------------------------

// What a Cross step ends in.
enum class CrossEnd {
  kDone,     // folders moved as `change` says, logs purged, the blue text
  kNothing,  // nothing at all happens, status untouched
  kRefused,  // Cross is there and stays: the refusal, nothing else happens
};

struct CrossCase {
  const char* name;
  std::function<void(GameTree&)> arrange;
  // Moves and creations expected below the root, before the logs go.
  std::function<void(const GameTree&, Files&)> change;
  CrossEnd end;
};

// One Cross step with a click's budget of its own.
bool CrossStep(GameTree& tree) {
  HeldFileBudget budget(tree.app.ops);
  return ApplyCrossBoost(tree.app, budget);
}

TEST(ApplyCrossBoost, MovesCrossAsideThenPurges) {
  // The rows cover the naming chain: Cross moves to Crossbak and a new empty Cross is made, moves
  // to Crossend when Crossbak exists, and is refused when both names are taken.
  const CrossCase cases[] = {
      {"first step: Cross becomes Crossbak, a new empty Cross", [](GameTree&) {},
       [](const GameTree& t, Files& f) {
         // MoveEntries carries everything under Cross along, so cross.dat and data\z.bin reappear
         // under Crossbak.
         MoveEntries(f, t.At("Cross"), t.At("Crossbak"));
         f[t.At("Cross")] = "<dir>";
       },
       CrossEnd::kDone},
      {"Crossbak present: Cross goes to Crossend, no new Cross",
       [](GameTree& t) { t.windows.AddFile(t.At("Crossbak\\old.dat"), "old"); },
       [](const GameTree& t, Files& f) { MoveEntries(f, t.At("Cross"), t.At("Crossend")); }, CrossEnd::kDone},
      {"Crossbak and Crossend present: Cross stays, refused",
       [](GameTree& t) {
         // With both names taken there is nowhere to move Cross, so the step returns false and the
         // tree stays as it was.
         t.windows.AddDirectory(t.At("Crossbak"));
         t.windows.AddDirectory(t.At("Crossend"));
       },
       [](const GameTree&, Files&) {}, CrossEnd::kRefused},
      {"Cross missing: an empty Cross is made", [](GameTree& t) { t.windows.Remove(t.At("Cross")); },
       [](const GameTree& t, Files& f) { f[t.At("Cross")] = "<dir>"; }, CrossEnd::kDone},
      {"Cross is a file: it becomes Crossbak",
       [](GameTree& t) {
         t.windows.Remove(t.At("Cross"));
         t.windows.AddFile(t.At("Cross"), "a file");
       },
       [](const GameTree& t, Files& f) {
         // A file named Cross moves as a single entry: its bytes reappear as Crossbak and an empty
         // folder takes the name Cross.
         f.erase(t.At("Cross"));
         f[t.At("Crossbak")] = "a file";
         f[t.At("Cross")] = "<dir>";
       },
       CrossEnd::kDone},
      {"Crossbak is a file: the move fails, Cross stays",
       [](GameTree& t) { t.windows.AddFile(t.At("Crossbak"), "a file"); }, [](const GameTree&, Files&) {},
       CrossEnd::kRefused},
      {"a file held open inside Cross: Windows refuses the rename at once",
       [](GameTree& t) { t.windows.SetHeldOpen(t.At("Cross\\cross.dat")); }, [](const GameTree&, Files&) {},
       CrossEnd::kRefused},
      {"Cross itself held a moment by a scanner: waited for, then moved",
       [](GameTree& t) { t.windows.HoldFor(t.At("Cross"), 100); },
       [](const GameTree& t, Files& f) {
         // The hold on Cross itself ends in the same tree as the first row, unlike a held file
         // inside Cross, which is refused without waiting.
         MoveEntries(f, t.At("Cross"), t.At("Crossbak"));
         f[t.At("Cross")] = "<dir>";
       },
       CrossEnd::kDone},
      {"caption differs from the root: only the purge",
       [](GameTree& t) { t.state.installRoot += "\\"; }, [](const GameTree&, Files&) {}, CrossEnd::kDone},
      {"no drive chosen", [](GameTree& t) { t.controls.SetCaption(Control::标签3, NoDriveTip); }, nullptr, CrossEnd::kNothing},
      {"empty root", [](GameTree& t) {
         // An empty root with an empty caption is kNothing, not a refusal: the step returns true
         // and touches nothing.
         t.state.installRoot.clear();
         t.controls.SetCaption(Control::标签3, "");
       },
       nullptr, CrossEnd::kNothing},
  };
  for (const CrossCase& c : cases) {
    GameTree tree;
    c.arrange(tree);
    const Files before = tree.windows.Snapshot();
    const AnsiText rootBefore = tree.state.installRoot;

    // Only kRefused returns false; kDone and kNothing both return true.
    EXPECT_EQ(CrossStep(tree), c.end != CrossEnd::kRefused) << c.name;

    // The step itself shows no box: its caller does.
    EXPECT_TRUE(tree.controls.messageBoxes.empty()) << c.name;
    // kNothing and kRefused share every check: no sleep, no file change, an empty status caption
    // and an unchanged root.
    if (c.end != CrossEnd::kDone) {
      EXPECT_TRUE(tree.windows.sleeps.empty()) << c.name << ": a refusal waits for nothing";
      EXPECT_EQ(tree.windows.Snapshot(), before) << c.name;
      EXPECT_EQ(tree.controls.Caption(Control::标签4), "") << c.name;
      EXPECT_EQ(tree.state.installRoot, rootBefore) << c.name;
      continue;
    }
    // The row's moves and creations are applied first, then the purged logs removed, giving the
    // whole expected tree.
    Files expected = before;
    c.change(tree, expected);
    ErasePurgedLogs(tree, expected);
    EXPECT_EQ(tree.windows.Snapshot(), expected) << c.name;
    EXPECT_EQ(tree.controls.TextColor(Control::标签4), StatusColor::kBlue) << c.name;
    EXPECT_EQ(tree.controls.Caption(Control::标签4), kCrossDone) << c.name;
    // Every kDone row leaves the root with one trailing backslash, including the row whose root
    // already ended in one.
    EXPECT_EQ(tree.state.installRoot, AnsiText(GameTree::kRoot) + "\\") << c.name;
  }
}

// The first step leaves installRoot with a trailing backslash, so it no longer equals the 标签3
// caption and the second step only deletes new.log; resetting the bare root lets the third step
// find Crossbak and move Cross to Crossend.
TEST(ApplyCrossBoost, SecondStepOfARunOnlyPurgesUntilTheNextSelection) {
  GameTree tree;
  CrossStep(tree);
  tree.windows.AddFile(tree.At("new.log"));
  Files expected = tree.windows.Snapshot();
  expected.erase(tree.At("new.log"));

  CrossStep(tree);
  EXPECT_EQ(tree.windows.Snapshot(), expected);

  // A new selection sets root and caption again: Crossbak exists now.
  tree.state.installRoot = GameTree::kRoot;
  CrossStep(tree);
  MoveEntries(expected, tree.At("Cross"), tree.At("Crossend"));
  EXPECT_EQ(tree.windows.Snapshot(), expected);
  // Crossbak still holds the cross.dat moved in the first step; the third step did not replace it.
  EXPECT_EQ(tree.windows.Bytes(tree.At("Crossbak\\cross.dat")), "cross");
}

TEST(ApplyCrossBoost, WorksUnderRootsWithChineseCharactersAndAmpersands) {
  // Roots with Chinese names, an ampersand, a name ending in 乗 and a trailing backslash must all
  // give the same moves and purge as the plain root.
  for (const char* root : {"D:\\游戏\\R&D\\英雄联盟", "D:\\游戏乗", "D:\\游戏&乗\\"}) {
    GameTree tree(root);
    Files expected = tree.windows.Snapshot();
    MoveEntries(expected, tree.At("Cross"), tree.At("Crossbak"));
    expected[tree.At("Cross")] = "<dir>";
    ErasePurgedLogs(tree, expected);

    CrossStep(tree);

    EXPECT_EQ(tree.windows.Snapshot(), expected) << root;
  }
}

// ---- PurgeLogs -----------------------------------------------------------

TEST(PurgeLogs, DeletesTheLogsAndReportsInTeal) {
  for (const AnsiText& root : {AnsiText(GameTree::kRoot), AnsiText("D:\\游戏\\R&D\\"), AnsiText("D:\\英雄乗")}) {
    GameTree tree(root);
    tree.windows.SetHeldOpen(tree.At("root.log"));  // in use: skipped quietly
    Files expected = tree.windows.Snapshot();
    ErasePurgedLogs(tree, expected);
    // root.log keeps its bytes; every other log is deleted.
    expected[tree.At("root.log")] = "log";

    PurgeLogs(tree.app);

    EXPECT_EQ(tree.windows.Snapshot(), expected) << root;
    EXPECT_TRUE(tree.controls.messageBoxes.empty()) << root;
    EXPECT_EQ(tree.controls.TextColor(Control::标签4), StatusColor::kTeal) << root;
    EXPECT_EQ(tree.controls.Caption(Control::标签4), kLogsPurged) << root;
  }
}

// An empty root refuses with the no-drive box, clears the earlier status text and leaves the tree
// unchanged.
TEST(PurgeLogs, RefusesAnEmptyRootAndClearsTheStatusLine) {
  GameTree tree;
  tree.state.installRoot.clear();
  tree.controls.SetCaption(Control::标签4, "earlier status");
  const Files before = tree.windows.Snapshot();

  PurgeLogs(tree.app);

  EXPECT_EQ(tree.windows.Snapshot(), before);
  ASSERT_EQ(tree.controls.messageBoxes.size(), 1u);
  EXPECT_EQ(tree.controls.messageBoxes[0].text, kNoDriveMessage);
  EXPECT_EQ(tree.controls.messageBoxes[0].title, kNoDriveTitle);
  EXPECT_EQ(tree.controls.Caption(Control::标签4), "");
  // No folder was listed, so the refusal comes before any walk starts.
  EXPECT_TRUE(tree.windows.listedDirectories.empty());
}

}  // namespace
}  // namespace velmora
