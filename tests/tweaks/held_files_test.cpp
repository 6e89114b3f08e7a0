// Files another program holds for a moment, as virus scanners and search
// indexers do with what was just written: every handler that writes the
// client's files, with one of them held for a second (the same end as with
// no hold, the busy cursor showing meanwhile) and held for good (refused
// with today's text within about two seconds, the files as they were, no
// temporary left). The waits run on the stand-in's clock.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/event_bindings.h"
#include "app/optimize.h"
#include "core/texts.h"
#include "tests/support/game_tree.h"
#include "tweaks/cross_and_logs.h"
#include "tweaks/dx11.h"
#include "tweaks/home_page.h"
#include "tweaks/whole_files.h"

namespace velmora {
namespace {

constexpr std::uint32_t kASecond = 1000;
constexpr std::uint32_t kForGood = 0x7FFFFFFF;

struct HeldCase {
  const char* name;
  std::function<void(GameTree&)> arrange;  // files and boxes
  AnsiText held;                           // below the root
  Handler act;
  // What holding it for good gives: the refusal box, or silence.
  const char* refusal;
};

void Tick(GameTree& t, Control box) { t.controls.SetTicked(box, true); }
void WithYamlBackup(GameTree& t) { t.windows.AddFile(t.At(kBackupYamlPath), "the client's own system.yaml"); }
void WithCfgBackup(GameTree& t) { t.windows.AddFile(t.At(kGameCfgBackupPath), "the game's own settings"); }

const HeldCase kCases[] = {
    {"replace, no backup yet; system.yaml held", [](GameTree&) {}, kLiveYamlPath, &OnReplaceHomePageClicked,
     kBackupFailedMessage},
    {"replace, no backup yet; the backup's temporary held once written", [](GameTree&) {},
     TemporaryFor(kBackupYamlPath), &OnReplaceHomePageClicked, kBackupFailedMessage},
    {"replace, backup exists; system.yaml held", WithYamlBackup, kLiveYamlPath, &OnReplaceHomePageClicked,
     kReplaceFailedMessage},
    {"replace, backup exists; the template's temporary held once written", WithYamlBackup, TemporaryFor(kLiveYamlPath),
     &OnReplaceHomePageClicked, kReplaceFailedMessage},
    {"restore; the backup held", WithYamlBackup, kBackupYamlPath, &OnRestoreHomePageClicked, kRestoreFailedMessage},
    {"restore; system.yaml held", WithYamlBackup, kLiveYamlPath, &OnRestoreHomePageClicked, kRestoreFailedMessage},
    {"select all, first run; game.cfg held", [](GameTree& t) { Tick(t, Control::选择框_ALL); }, kGameCfgPath,
     &OnOptimizeClicked, kDx11FailedMessage},
    {"select all, first run; the backup's temporary held once written",
     [](GameTree& t) { Tick(t, Control::选择框_ALL); }, TemporaryFor(kGameCfgBackupPath), &OnOptimizeClicked,
     kDx11FailedMessage},
    {"select all, backup exists; game.cfg held",
     [](GameTree& t) {
       Tick(t, Control::选择框_ALL);
       WithCfgBackup(t);
     },
     kGameCfgPath, &OnOptimizeClicked, kDx11FailedMessage},
    {"DX11 box; game.cfg held", [](GameTree& t) { Tick(t, Control::选择框_DX11); }, kGameCfgPath, &OnOptimizeClicked,
     nullptr},
    {"DX11 off (超级按钮1); game.cfg held", WithCfgBackup, kGameCfgPath, &OnRestoreDx11Clicked, nullptr},
};

bool IsTemporary(const AnsiText& path) { return path.find(".velmora-tmp") != AnsiText::npos; }

// What the user's files hold: the client's files, their backups and any
// temporary beside them.
Files Watched(const GameTree& tree, const Files& files) {
  Files watched;
  for (const auto& [path, bytes] : files) {
    for (const char* suffix : {kLiveYamlPath, kBackupYamlPath, kGameCfgPath, kGameCfgBackupPath}) {
      if (path.compare(0, tree.At(suffix).size(), tree.At(suffix)) == 0) watched[path] = bytes;
    }
  }
  return watched;
}

struct Outcome {
  Files files;
  std::vector<FakeWindows::MessageBoxRecord> boxes;
  AnsiText caption;
  std::vector<bool> busyLog;
  std::uint32_t elapsedMs;
  Files before;
};

// The case's handler run once; `hold` arranges the hold, if any.
Outcome RunCase(const HeldCase& c, const std::function<void(GameTree&, const AnsiText&)>& hold) {
  GameTree tree;
  c.arrange(tree);
  Outcome run;
  run.before = tree.windows.Snapshot();
  if (hold) hold(tree, tree.At(c.held));
  const std::uint32_t start = tree.windows.tick;
  c.act(tree.app);
  run.elapsedMs = tree.windows.tick - start;
  run.files = tree.windows.Snapshot();
  run.boxes = tree.windows.messageBoxes;
  run.caption = tree.controls.Caption(Control::标签4);
  run.busyLog = tree.controls.busyLog;
  EXPECT_FALSE(tree.controls.busy) << c.name;
  return run;
}

TEST(HeldFiles, AHoldOfASecondIsWaitedForAndEndsAsWithoutOne) {
  for (const HeldCase& c : kCases) {
    const Outcome unheld = RunCase(c, nullptr);
    ASSERT_TRUE(unheld.boxes.empty()) << c.name;
    EXPECT_TRUE(unheld.busyLog.empty()) << c.name;

    const Outcome held = RunCase(c, [](GameTree& t, const AnsiText& path) { t.windows.HoldFor(path, kASecond); });

    EXPECT_EQ(held.files, unheld.files) << c.name;
    EXPECT_TRUE(held.boxes.empty()) << c.name << ": " << held.boxes.front().text;
    EXPECT_EQ(held.caption, unheld.caption) << c.name;
    EXPECT_EQ(held.busyLog, (std::vector<bool>{true, false})) << c.name << ": the busy cursor while waiting";
    EXPECT_GE(held.elapsedMs, kASecond) << c.name;
  }
}

TEST(HeldFiles, AFileHeldForGoodIsRefusedAsBeforeWithinAboutTwoSeconds) {
  for (const HeldCase& c : kCases) {
    const Outcome held = RunCase(c, [](GameTree& t, const AnsiText& path) {
      if (t.windows.Exists(path)) {
        t.windows.SetHeldOpen(path);
      } else {
        t.windows.HoldFor(path, kForGood);
      }
    });

    if (c.refusal) {
      ASSERT_EQ(held.boxes.size(), 1u) << c.name;
      EXPECT_EQ(held.boxes[0].text, c.refusal) << c.name;
      EXPECT_EQ(held.boxes[0].title, kFailureTitle) << c.name;
      for (const char* success : {kHomePageReplaced, kHomePageRestored, kOptimizeDone}) {
        EXPECT_NE(held.caption, success) << c.name;
      }
    } else {
      EXPECT_TRUE(held.boxes.empty()) << c.name;
    }
    // A backup may have been taken whole before the held file was met;
    // nothing else of the user's files changed.
    Files expected = Watched(GameTree(), held.before);
    Files got = Watched(GameTree(), held.files);
    for (const char* backup : {kBackupYamlPath, kGameCfgBackupPath}) {
      const AnsiText path = GameTree().At(backup);
      if (!expected.count(path) && got.count(path)) {
        const AnsiText live = path.substr(0, path.size() - 4);
        EXPECT_EQ(got[path], expected[live]) << c.name << ": a backup that is not whole";
        expected[path] = got[path];
      }
    }
    // A temporary another program holds for good cannot be removed; the
    // next run clears it.
    if (IsTemporary(c.held)) got.erase(GameTree().At(c.held));
    EXPECT_EQ(got, expected) << c.name;
    EXPECT_FALSE(held.busyLog.empty()) << c.name << ": no busy cursor while waiting";
    EXPECT_LE(held.elapsedMs, 2300u) << c.name;
  }
}

// A click handled inside a drive search's message drain waits under the
// search's busy cursor and leaves it showing.
TEST(HeldFiles, AWaitDuringADriveSearchLeavesItsBusyCursor) {
  GameTree tree;
  tree.controls.SetBusy(true);
  tree.controls.busyLog.clear();
  tree.controls.SetTicked(Control::单选框1, true);
  tree.windows.HoldFor(tree.At(kLiveYamlPath), kASecond);

  OnReplaceHomePageClicked(tree.app);

  EXPECT_EQ(tree.controls.Caption(Control::标签4), kHomePageReplaced);
  EXPECT_TRUE(tree.controls.busy);
  EXPECT_TRUE(tree.controls.busyLog.empty());
}

// A log in use is skipped at once, as is a Cross folder that cannot move:
// neither is one of the files a backup keeps.
TEST(HeldFiles, TheLogPurgeAndTheCrossMoveDoNotWait) {
  GameTree tree;
  Tick(tree, Control::选择框_Cross);
  tree.windows.HoldFor(tree.At("Cross\\cross.dat"), kASecond);
  tree.windows.HoldFor(tree.At("root.log"), kASecond);

  OnOptimizeClicked(tree.app);

  EXPECT_TRUE(tree.windows.sleeps.empty());
  EXPECT_TRUE(tree.controls.busyLog.empty());
  EXPECT_FALSE(tree.windows.Exists(tree.At("Crossbak")));
  EXPECT_TRUE(tree.windows.Exists(tree.At("root.log")));
  EXPECT_EQ(tree.controls.Caption(Control::标签4), kCrossDone);
}

}  // namespace
}  // namespace velmora
