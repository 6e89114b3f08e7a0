// Files another program holds for a moment, as virus scanners and search
// indexers do with what was just written: every handler that writes the
// client's files, with one of them held for a second (the same end as with
// no hold, the busy cursor showing meanwhile) and held for good (refused
// with today's text within about two seconds, the files as they were, no
// temporary left); and clicks that meet several held files, whose waits
// share one budget. The waits run on the stand-in's clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
  std::vector<FakeControls::MessageBoxRecord> boxes;
  AnsiText caption;
  std::vector<bool> busyLog;
  std::uint32_t elapsedMs;
  std::vector<std::uint32_t> pausesAfterStartMs;  // when each pause began
  Files before;
};

// One click of `act` on a tree `arrange` sets up, with the stand-in's clock
// at `startTick`; `hold` arranges the holds, if any.
Outcome RunClick(const char* name, const std::function<void(GameTree&)>& arrange, Handler act,
                 const std::function<void(GameTree&)>& hold, std::uint32_t startTick = 0) {
  GameTree tree;
  tree.windows.tick = startTick;
  arrange(tree);
  Outcome run;
  run.before = tree.windows.Snapshot();
  if (hold) hold(tree);
  const std::uint32_t start = tree.windows.tick;
  act(tree.app);
  run.elapsedMs = tree.windows.tick - start;
  for (std::uint32_t at : tree.windows.sleptAt) run.pausesAfterStartMs.push_back(at - start);
  run.files = tree.windows.Snapshot();
  run.boxes = tree.controls.messageBoxes;
  run.caption = tree.controls.Caption(Control::标签4);
  run.busyLog = tree.controls.busyLog;
  EXPECT_FALSE(tree.controls.busy) << name;
  return run;
}

// The case's handler run once; `hold` arranges the hold, if any.
Outcome RunCase(const HeldCase& c, const std::function<void(GameTree&, const AnsiText&)>& hold) {
  std::function<void(GameTree&)> holdIt;
  if (hold) holdIt = [&](GameTree& t) { hold(t, t.At(c.held)); };
  return RunClick(c.name, c.arrange, c.act, holdIt);
}

// After a refused click the user's files are as they were, but for a backup
// that may have been taken whole before the held file was met, and for
// temporaries another program holds for good: they cannot be removed, and
// the next run clears them.
void ExpectOnlyWholeBackupsAdded(const char* name, const Outcome& run, const std::vector<AnsiText>& heldTemporaries) {
  const GameTree paths;
  Files expected = Watched(paths, run.before);
  Files got = Watched(paths, run.files);
  for (const char* backup : {kBackupYamlPath, kGameCfgBackupPath}) {
    const AnsiText path = paths.At(backup);
    if (!expected.count(path) && got.count(path)) {
      const AnsiText live = path.substr(0, path.size() - 4);
      EXPECT_EQ(got[path], expected[live]) << name << ": a backup that is not whole";
      expected[path] = got[path];
    }
  }
  for (const AnsiText& temporary : heldTemporaries) got.erase(paths.At(temporary));
  EXPECT_EQ(got, expected) << name;
}

void ExpectRefusal(const char* name, const Outcome& run, const char* refusal) {
  ASSERT_EQ(run.boxes.size(), 1u) << name;
  EXPECT_EQ(run.boxes[0].text, refusal) << name;
  EXPECT_EQ(run.boxes[0].title, kFailureTitle) << name;
  for (const char* success : {kHomePageReplaced, kHomePageRestored, kOptimizeDone}) {
    EXPECT_NE(run.caption, success) << name;
  }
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
      ExpectRefusal(c.name, held, c.refusal);
    } else {
      EXPECT_TRUE(held.boxes.empty()) << c.name;
    }
    ExpectOnlyWholeBackupsAdded(c.name, held, IsTemporary(c.held) ? std::vector<AnsiText>{c.held}
                                                                   : std::vector<AnsiText>{});
    EXPECT_FALSE(held.busyLog.empty()) << c.name << ": no busy cursor while waiting";
    EXPECT_LE(held.elapsedMs, 2300u) << c.name;
  }
}

// All waits of one click share one budget of about two seconds, so that
// the window, which handles no message meanwhile, is never silent for the
// five seconds after which Windows calls it not responding. The bound
// checked: a click that meets held files ends within the budget (2 s) plus
// one pause (350 ms), and no pause begins once the budget is spent, however
// many held files the click meets (each of which alone would be waited for
// a little over a second), clean-up included. Holds released in time still
// let the click succeed. The stand-in's clock moves only while the program
// pauses, so the budget's end is exactly 2 s of pauses after the click's
// start; every case also runs with the clock wrapping meanwhile.
constexpr std::uint32_t kClickWaitsAtMostMs = 2000;
constexpr std::uint32_t kLongestPauseMs = 350;
// Released within one wait: the budget then runs out in the last pause of
// a later wait, or in the middle of one.
constexpr std::uint32_t kBriefly = 600;
constexpr std::uint32_t kAlmostASecond = 900;

struct Hold {
  AnsiText path;  // below the root
  std::uint32_t ms;
};

struct ClickCase {
  const char* name;
  std::function<void(GameTree&)> arrange;
  std::vector<Hold> holds;
  Handler act;
  const char* refusal;  // null: the click ends as without holds
  std::vector<AnsiText> heldTemporaries;  // left behind, held for good
};

const AnsiText kYamlTemporary = TemporaryFor(kLiveYamlPath);
const AnsiText kYamlBackupTemporary = TemporaryFor(kBackupYamlPath);
const AnsiText kCfgBackupTemporary = TemporaryFor(kGameCfgBackupPath);
void SelectAll(GameTree& t) { Tick(t, Control::选择框_ALL); }

const ClickCase kClickCases[] = {
    {"replace, no backup yet: system.yaml briefly, the backup's temporary for good (its removal waits too)",
     [](GameTree&) {},
     {{kLiveYamlPath, kBriefly}, {kYamlBackupTemporary, kForGood}}, &OnReplaceHomePageClicked,
     kBackupFailedMessage, {kYamlBackupTemporary}},
    {"replace, no backup yet: system.yaml and the backup's temporary briefly, the template's temporary for good",
     [](GameTree&) {},
     {{kLiveYamlPath, kBriefly}, {kYamlBackupTemporary, kBriefly}, {kYamlTemporary, kForGood}},
     &OnReplaceHomePageClicked, kReplaceFailedMessage, {kYamlTemporary}},
    {"replace, no backup yet: system.yaml and the backup's temporary for half a second each", [](GameTree&) {},
     {{kLiveYamlPath, 500}, {kYamlBackupTemporary, 500}}, &OnReplaceHomePageClicked, nullptr, {}},
    {"restore: the backup almost a second, system.yaml and the restore's temporary for good", WithYamlBackup,
     {{kBackupYamlPath, kAlmostASecond}, {kLiveYamlPath, kForGood}, {kYamlTemporary, kForGood}},
     &OnRestoreHomePageClicked, kRestoreFailedMessage, {kYamlTemporary}},
    {"select all, first run: game.cfg almost a second, the backup's temporary for good", SelectAll,
     {{kGameCfgPath, kAlmostASecond}, {kCfgBackupTemporary, kForGood}}, &OnOptimizeClicked, kDx11FailedMessage,
     {kCfgBackupTemporary}},
    {"select all, first run: game.cfg and the backup's temporary for half a second each", SelectAll,
     {{kGameCfgPath, 500}, {kCfgBackupTemporary, 500}}, &OnOptimizeClicked, nullptr, {}},
};

TEST(HeldFiles, AllWaitsOfOneClickShareOneBudget) {
  for (const std::uint32_t startTick : {0u, 0xFFFFFFFFu - 999}) {
    for (const ClickCase& c : kClickCases) {
      const std::string name = std::string(c.name) + (startTick == 0 ? "" : "; the clock wraps");
      auto holdAll = [&](GameTree& t) {
        t.windows.tickStep = 0;
        for (const Hold& hold : c.holds) t.windows.HoldFor(t.At(hold.path), hold.ms);
      };
      const Outcome held = RunClick(name.c_str(), c.arrange, c.act, holdAll, startTick);

      EXPECT_LE(held.elapsedMs, kClickWaitsAtMostMs + kLongestPauseMs) << name;
      std::vector<std::uint32_t> late;
      for (std::uint32_t at : held.pausesAfterStartMs) {
        if (at >= kClickWaitsAtMostMs) late.push_back(at);
      }
      EXPECT_TRUE(late.empty()) << name << ": pauses begun after the budget was spent, at (ms) "
                                << testing::PrintToString(late);
      if (c.refusal) {
        ExpectRefusal(name.c_str(), held, c.refusal);
        ExpectOnlyWholeBackupsAdded(name.c_str(), held, c.heldTemporaries);
      } else {
        const Outcome unheld = RunClick(name.c_str(), c.arrange, c.act, nullptr);
        EXPECT_TRUE(held.boxes.empty()) << name << ": " << held.boxes.front().text;
        EXPECT_EQ(held.caption, unheld.caption) << name;
        EXPECT_EQ(held.files, unheld.files) << name;
      }
    }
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

// A log in use is skipped at once. A file in use inside Cross makes Windows
// refuse the folder's rename (access denied), which no wait mends: the Cross
// step is refused at once and purges nothing.
TEST(HeldFiles, TheLogPurgeAndTheCrossMoveDoNotWait) {
  const struct {
    const char* held;
    bool crossMoved;
    std::vector<AnsiText> boxes;
    AnsiText status;
  } cases[] = {
      {"root.log", true, {}, kCrossDone},
      {"Cross\\cross.dat", false, {kCrossFailedMessage}, ""},
  };
  for (const auto& c : cases) {
    GameTree tree;
    Tick(tree, Control::选择框_Cross);
    tree.windows.HoldFor(tree.At(c.held), kASecond);

    OnOptimizeClicked(tree.app);

    EXPECT_TRUE(tree.windows.sleeps.empty()) << c.held;
    EXPECT_TRUE(tree.controls.busyLog.empty()) << c.held;
    EXPECT_EQ(tree.windows.Exists(tree.At("Crossbak")), c.crossMoved) << c.held;
    EXPECT_TRUE(tree.windows.Exists(tree.At("root.log"))) << c.held;
    std::vector<AnsiText> boxes;
    for (const auto& box : tree.controls.messageBoxes) {
      boxes.push_back(box.text);
      EXPECT_EQ(box.title, kFailureTitle) << c.held;
    }
    EXPECT_EQ(boxes, c.boxes) << c.held;
    EXPECT_EQ(tree.controls.Caption(Control::标签4), c.status) << c.held;
  }
}

}  // namespace
}  // namespace velmora
