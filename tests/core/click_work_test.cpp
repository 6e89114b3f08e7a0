// A click's file work on a worker: what the user sees is what the handler
// run on the window's thread shows, the controls are greyed meanwhile, a
// closing window stops the work between two file operations and shows
// nothing more, and nothing else starts while the work runs.
#include "core/click_work.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "app/optimize.h"
#include "core/texts.h"
#include "discovery/drive_selection.h"
#include "tests/support/game_tree.h"
#include "tweaks/cross_and_logs.h"
#include "tweaks/dx11.h"
#include "tweaks/home_page.h"

namespace velmora {
namespace {

using Box = FakeControls::MessageBoxRecord;

// What the user and the disk see of one click.
struct Seen {
  // Files is the fake disk's whole state, and captions holds every caption set, in order, so the
  // two runs must also agree on intermediate texts.
  Files files;
  std::vector<std::pair<Control, AnsiText>> captions;
  ColorRef statusColor;
  std::vector<Box> boxes;
  std::vector<AnsiText> commands;
  AnsiText installRoot;
};

// Taken after the click has ended; the status line's colour is the only colour compared.
Seen SeenIn(GameTree& tree) {
  return {tree.windows.Snapshot(), tree.controls.captionLog, tree.controls.TextColor(Control::标签4),
          tree.controls.messageBoxes, tree.windows.startedCommands, tree.state.installRoot};
}

// Message boxes are compared in order, by text and title only; a count mismatch stops this case's
// comparison before any indexing.
void ExpectSame(const Seen& worker, const Seen& here, const char* name) {
  EXPECT_EQ(worker.files, here.files) << name;
  EXPECT_EQ(worker.captions, here.captions) << name;
  EXPECT_EQ(worker.statusColor, here.statusColor) << name;
  ASSERT_EQ(worker.boxes.size(), here.boxes.size()) << name;
  for (std::size_t i = 0; i < here.boxes.size(); ++i) {
    EXPECT_EQ(worker.boxes[i].text, here.boxes[i].text) << name;
    EXPECT_EQ(worker.boxes[i].title, here.boxes[i].title) << name;
  }
  EXPECT_EQ(worker.commands, here.commands) << name;
  EXPECT_EQ(worker.installRoot, here.installRoot) << name;
}

void Tick(GameTree& tree, std::initializer_list<Control> boxes) {
  for (Control box : boxes) tree.controls.SetTicked(box, true);
}

struct ClickCase {
  const char* name;
  std::function<void(GameTree&)> arrange;
  ClickHandler handler;
  std::vector<AnsiText> boxes;  // texts of the boxes shown, in order
};

// Each case runs twice in the test below, so arrange must build the same setup on any fresh
// GameTree.
const ClickCase kClicks[] = {
    {"select-all: three steps, the teal text", [](GameTree& t) { Tick(t, {Control::选择框_ALL}); },
     &OnOptimizeClicked, {}},
    {"every box ticked by hand: four steps, the log step's text last",
     [](GameTree& t) { Tick(t, {Control::选择框_DX11, Control::选择框_Cross, Control::选择框_log, Control::选择框_电源}); },
     &OnOptimizeClicked, {}},
    {"select-all with DX11 and Cross failing: both boxes at the end, in step order",
     [](GameTree& t) {
       Tick(t, {Control::选择框_ALL});
       // Replacing game.cfg by a folder of that name makes the DX11 step fail, and holding
       // cross.dat open makes the Cross step fail.
       t.windows.Remove(t.At("Game\\Config\\game.cfg"));
       t.windows.AddDirectory(t.At("Game\\Config\\game.cfg"));
       t.windows.SetHeldOpen(t.At("Cross\\cross.dat"));
     },
     &OnOptimizeClicked, {kDx11FailedMessage, kCrossFailedMessage}},
    {"ticked Cross refused: its box at once, the later steps still run",
     [](GameTree& t) {
       Tick(t, {Control::选择框_Cross, Control::选择框_log, Control::选择框_电源});
       // The Cross refusal in this case comes from folders named Crossbak and Crossend already
       // existing.
       t.windows.AddDirectory(t.At("Crossbak"));
       t.windows.AddDirectory(t.At("Crossend"));
     },
     &OnOptimizeClicked, {kCrossFailedMessage}},
    {"WeGame running", [](GameTree& t) {
       Tick(t, {Control::选择框_ALL});
       // A process named WeGame.exe in the fake's list is enough to end the click with
       // kWeGameMessage.
       t.windows.processes.push_back({42, "WeGame.exe"});
     },
     &OnOptimizeClicked, {kWeGameMessage}},
    {"no drive chosen", [](GameTree& t) {
       Tick(t, {Control::选择框_log});
       // Setting 标签3 back to NoDriveTip is how the click finds that no drive was chosen.
       t.controls.SetCaption(Control::标签3, NoDriveTip);
     },
     &OnOptimizeClicked, {kNoDriveMessage}},
    {"DX11 switched off", [](GameTree&) {}, &OnRestoreDx11Clicked, {}},
    {"home page replaced", [](GameTree& t) { t.controls.SetTicked(Control::单选框2, true); },
     &OnReplaceHomePageClicked, {}},
    {"home page restored without a backup", [](GameTree&) {}, &OnRestoreHomePageClicked, {kNoBackupMessage}},
};

TEST(RunClick, ShowsWhatTheHandlerShowsOnTheWindowsThreadInTheSameOrder) {
  for (const ClickCase& c : kClicks) {
    GameTree here;
    c.arrange(here);
    // The reference run: the handler called directly on the test's thread.
    c.handler(here.app);

    GameTree worker;
    c.arrange(worker);
    ClickWorks clicks;
    bool greyedWhileWorking = true;
    // Sampled at every drain of the fake's window loop, so the flag ends false if input was
    // enabled at any one of them.
    worker.windows.onDrain = [&] { greyedWhileWorking = greyedWhileWorking && !worker.controls.inputEnabled; };
    RunClick(worker.app, clicks, c.handler);

    // One worker per click, and both the greying and the busy cursor go on once and off once.
    EXPECT_EQ(worker.windows.workersStarted, 1) << c.name;
    ExpectSame(SeenIn(worker), SeenIn(here), c.name);
    std::vector<AnsiText> boxes;
    for (const Box& box : worker.controls.messageBoxes) boxes.push_back(box.text);
    EXPECT_EQ(boxes, c.boxes) << c.name;
    EXPECT_TRUE(greyedWhileWorking) << c.name;
    EXPECT_EQ(worker.controls.inputEnabledLog, (std::vector<bool>{false, true})) << c.name;
    EXPECT_EQ(worker.controls.busyLog, (std::vector<bool>{true, false})) << c.name;
    EXPECT_FALSE(clicks.Running()) << c.name;
  }
}

TEST(RunClick, WithoutAWorkerTheHandlerRunsOnTheWindowsThread) {
  GameTree tree;
  Tick(tree, {Control::选择框_log});
  // Starting a worker fails here, so the handler runs on the window's thread, still between the
  // greying and the re-enabling.
  tree.windows.Fail(FakeOp::kStartWorker);
  ClickWorks clicks;

  RunClick(tree.app, clicks, &OnOptimizeClicked);

  EXPECT_EQ(tree.controls.Caption(Control::标签4), kLogsPurged);
  EXPECT_EQ(tree.controls.inputEnabledLog, (std::vector<bool>{false, true}));
  // The log step leaves the install root with a trailing backslash.
  EXPECT_EQ(tree.state.installRoot, AnsiText(GameTree::kRoot) + "\\");
}

// A folder of many logs, and a folder whose listing the test holds: the
// purge reaches it after deleting the first folder's logs.
void AddPurgeToHoldInTheMiddle(GameTree& tree, int logs) {
  // The purge deletes A's logs before it reaches Z, whose listing the fake holds; Z's files
  // survive only if the work stops there.
  for (int i = 0; i < logs; ++i) tree.windows.AddFile(tree.At("A\\" + std::to_string(i) + ".log"), "log");
  tree.windows.AddFile(tree.At("Z\\after.log"), "log");
  tree.windows.AddFile(tree.At("Z\\kept.txt"), "kept");
  tree.windows.BlockListing(tree.At("Z\\"));
}

TEST(RunClick, AClosingWindowStopsTheWorkBetweenTwoFileOperationsAndShowsNothingMore) {
  // Run once alone and once started from inside a drive search whose listing of E:\slow is still
  // held.
  for (const bool nestedInASearch : {false, true}) {
    SCOPED_TRACE(nestedInASearch ? "nested in a drive search" : "alone");
    GameTree tree;
    Tick(tree, {Control::选择框_ALL});
    AddPurgeToHoldInTheMiddle(tree, 40);
    ClickWorks clicks;
    DriveSearches searches;
    std::size_t captionsAtClose = 0;
    bool returnedWhileHeld = false;
    // The search's own held listing comes first.
    const int heldBeforeThePurge = nestedInASearch ? 1 : 0;
    auto click = [&] {
      tree.windows.onDrain = [&] {
        // Acts only once the purge itself is held on Z's listing, counting the search's held
        // listing when nested; earlier drains do nothing.
        if (!tree.windows.AwaitBlockedListings(heldBeforeThePurge + 1, 0)) return;
        tree.windows.onDrain = nullptr;
        captionsAtClose = tree.controls.captionLog.size();
        // Closing the click works and the searches together stands for the window closing.
        clicks.Close();
        searches.Close();
      };
      RunClick(tree.app, clicks, &OnOptimizeClicked);
      // RunClick came back after the close while the worker was still held; JoinWorkers below ends
      // it before the disk is checked.
      returnedWhileHeld = tree.windows.ListingBlocked();
    };
    if (nestedInASearch) {
      tree.windows.AddDirectory("E:\\slow");
      tree.windows.BlockListing("E:\\slow\\");
      tree.windows.onDrain = [&] {
        if (tree.windows.AwaitBlockedListings(1, 0)) click();
      };
      tree.controls.drive = "E";
      OnDriveChanged(tree.app, searches);
    } else {
      click();
    }
    EXPECT_TRUE(returnedWhileHeld) << "the window waited for the work";
    tree.windows.JoinWorkers();

    // Everything up to the held listing happened; nothing after it.
    EXPECT_FALSE(tree.windows.Exists(tree.At("A\\0.log")));
    // All 40 logs in A are gone, while Z's log stays because the work stopped at Z's held listing.
    EXPECT_FALSE(tree.windows.Exists(tree.At("A\\39.log")));
    EXPECT_TRUE(tree.windows.Exists(tree.At("Z\\after.log")));
    EXPECT_TRUE(tree.windows.Exists(tree.At("Z\\kept.txt")));
    // After the close no caption changed, no box was shown, and the controls were never enabled
    // again.
    EXPECT_EQ(tree.controls.captionLog.size(), captionsAtClose);
    EXPECT_TRUE(tree.controls.messageBoxes.empty());
    EXPECT_EQ(tree.controls.inputEnabledLog, std::vector<bool>{false});
    // The select-all set ends with the purge in the Cross step: no second
    // purge began.
    EXPECT_NE(tree.controls.Caption(Control::标签4), kOptimizeDone);
  }
}

// The click starts from a drain of the search held on E:\slow; releasing the listings afterwards
// lets the search finish once the click is done.
TEST(RunClick, AClickNestedInADriveSearchRunsWhileTheSearchGoesOnBeneathIt) {
  GameTree tree;
  Tick(tree, {Control::选择框_log});
  tree.windows.AddFile("E:\\Games\\LOL\\LeagueClient\\system.yaml");
  tree.windows.AddDirectory("E:\\slow");
  tree.windows.BlockListing("E:\\slow\\");
  ClickWorks clicks;
  DriveSearches searches;
  bool searchBusyDuringClick = false;
  tree.windows.onDrain = [&] {
    if (!tree.windows.AwaitBlockedListings(1, 0)) return;
    tree.windows.onDrain = nullptr;
    RunClick(tree.app, clicks, &OnOptimizeClicked);
    // Read after RunClick returned, while the search is still held.
    searchBusyDuringClick = tree.controls.busy;
    tree.windows.ReleaseListings();
  };
  tree.controls.drive = "E";
  OnDriveChanged(tree.app, searches);

  // The purge's text takes the status line; the search leaves it there.
  EXPECT_EQ(tree.controls.Caption(Control::标签4), kLogsPurged);
  EXPECT_EQ(tree.controls.TextColor(Control::标签4), StatusColor::kTeal);
  EXPECT_FALSE(tree.windows.Exists(tree.At("root.log")));
  // The search's cursor stayed through the click, and went with the search.
  EXPECT_TRUE(searchBusyDuringClick);
  // One busy stretch only: the click's cursor, nested inside the search's, touched nothing.
  EXPECT_EQ(tree.controls.busyLog, (std::vector<bool>{true, false}));
  // The search found the client folder under E:\Games\LOL and set the root without a trailing
  // backslash.
  EXPECT_EQ(tree.state.installRoot, "E:\\Games\\LOL");
  EXPECT_EQ(tree.controls.inputEnabledLog, (std::vector<bool>{false, true}));
}

TEST(RunClick, NothingElseStartsWhileAClicksWorkRuns) {
  GameTree tree;
  Tick(tree, {Control::选择框_log});
  AddPurgeToHoldInTheMiddle(tree, 1);
  ClickWorks clicks;
  bool secondRan = false;
  tree.windows.onDrain = [&] {
    if (!tree.windows.AwaitBlockedListings(1, 0)) return;
    tree.windows.onDrain = nullptr;
    EXPECT_TRUE(clicks.Running());
    // A second RunClick while the first is held must neither run its handler nor start a worker.
    RunClick(tree.app, clicks, [](App& app) { app.controls.SetCaption(Control::标签4, "second"); });
    secondRan = tree.controls.Caption(Control::标签4) == "second";
    tree.windows.ReleaseListings();
  };
  RunClick(tree.app, clicks, &OnOptimizeClicked);

  // The second handler never ran, and the first click's own text is what remains.
  EXPECT_FALSE(secondRan);
  EXPECT_EQ(tree.windows.workersStarted, 1);
  EXPECT_EQ(tree.controls.Caption(Control::标签4), kLogsPurged);
}

TEST(RunClick, MemoryRunningOutOnTheWorkerEndsTheClickWithItsRefusal) {
  GameTree tree;
  ClickWorks clicks;
  // The handler throws on the worker; the Refusal passed in becomes the only box, and the controls
  // come back.
  RunClick(tree.app, clicks, [](App&) { throw std::bad_alloc(); }, Refusal{kReplaceFailedMessage, kFailureTitle});
  ASSERT_EQ(tree.controls.messageBoxes.size(), 1u);
  EXPECT_EQ(tree.controls.messageBoxes[0].text, kReplaceFailedMessage);
  EXPECT_EQ(tree.controls.inputEnabledLog, (std::vector<bool>{false, true}));
  EXPECT_FALSE(clicks.Running());

  // Without a refusal of its own the click just ends.
  GameTree silent;
  // With no Refusal given, the thrown bad_alloc shows no box at all.
  RunClick(silent.app, clicks, [](App&) { throw std::bad_alloc(); });
  EXPECT_TRUE(silent.controls.messageBoxes.empty());
}

// A purge that lasts shows its count in black a moment after it began, and
// then the step's own text; a short one shows only that.
TEST(PurgeLogs, ALongPurgeShowsHowManyFilesItHasDeleted) {
  GameTree tree;
  tree.windows.tickStep = 100;  // every read of the clock a tenth of a second later
  // 300 logs make enough clock reads, each 100 ms later than the last, for progress to be shown
  // before the purge ends.
  for (int i = 0; i < 300; ++i) tree.windows.AddFile(tree.At("Logs\\" + std::to_string(i) + ".log"), "log");
  std::vector<ColorRef> colorsOfProgress;
  std::vector<AnsiText> progress;
  tree.controls.captionLog.clear();

  PurgeLogs(tree.app);

  for (const auto& [control, text] : tree.controls.captionLog) {
    // rfind from position 0 matches only captions that begin with kPurgeProgressHead.
    if (control == Control::标签4 && text.rfind(kPurgeProgressHead, 0) == 0) progress.push_back(text);
  }
  ASSERT_FALSE(progress.empty());
  // The last caption set is the step's own text, in teal, taking the place of the progress.
  EXPECT_EQ(tree.controls.captionLog.back().second, kLogsPurged);
  EXPECT_EQ(tree.controls.TextColor(Control::标签4), StatusColor::kTeal);
  // The count is written in full decimal with no grouping: 1234567 stays 1234567.
  EXPECT_EQ(PurgeProgressText(1234567), "正在清除日志，已删 1234567 个文件");

  GameTree shortPurge;
  // A default tree has too few logs for any progress text to appear before the purge ends.
  PurgeLogs(shortPurge.app);
  EXPECT_EQ(shortPurge.controls.captionLog.back().second, kLogsPurged);
  EXPECT_EQ(shortPurge.controls.captionLog.size(), 2u);  // the root in 标签3, then the final text
}

}  // namespace
}  // namespace velmora
