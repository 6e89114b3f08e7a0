/*
 * Checks what the optimize handler does to the simulated game tree and to the window. Each case
 * ticks boxes on a fresh GameTree and builds the expected file map by applying step functions to a
 * snapshot taken before the run. It then runs the handler and compares the files, the caption and
 * colour of 标签4, the message boxes and the commands started. Further tests cover refusal while
 * WeGame runs or without a drive, a DX11 key that cannot be written, and the select-all box. The
 * last tests cover the process search the WeGame check relies on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>

#include "app/optimize.h"
#include "core/texts.h"
#include "tests/support/game_tree.h"

namespace velmora {
namespace {

using Box = FakeControls::MessageBoxRecord;

// The power step must start exactly these two commands, in this order; an empty list is expected
// whenever the power step does not run.
const std::vector<AnsiText> kPowerCommands = {
    "cmd /c powercfg -duplicatescheme 613253b4-34dc-4c3f-9d78-1e4ffa5e82e1",
    "cmd /c powercfg /S 613253b4-34dc-4c3f-9d78-1e4ffa5e82e1",
};

// What each step does to the game tree.
void Dx11On(const GameTree& t, Files& f) {
  // The DX11 step leaves game.cfg switched on and its backup holding kGameCfg. So these
  // expectations hold only when the tree's game.cfg starts as kGameCfg.
  f[t.At("Game\\Config\\game.cfg")] = kGameCfgOn;
  f[t.At("Game\\Config\\game.cfg.bak")] = kGameCfg;
}
void CrossAside(const GameTree& t, Files& f) {
  // The Cross entries move under Crossbak, and Cross itself is then re-added as an empty folder,
  // since the file map marks folders with "<dir>".
  MoveEntries(f, t.At("Cross"), t.At("Crossbak"));
  f[t.At("Cross")] = "<dir>";
}
void Purge(const GameTree& t, Files& f) { ErasePurgedLogs(t, f); }

using Change = std::function<void(const GameTree&, Files&)>;
// The list is copied into a vector because the array behind an initializer_list lives only until
// the end of the call's full expression. Changes apply in the listed order; Steps({}) changes
// nothing.
Change Steps(std::initializer_list<Change> changes) {
  std::vector<Change> list(changes);
  return [list](const GameTree& t, Files& f) {
    for (const Change& change : list) change(t, f);
  };
}

struct Status {
  ColorRef color;
  AnsiText caption;
};
// Colour 0 with an empty caption is what the cases expect when no step writes to the label.
const Status kUntouched{0, ""};  // 标签4 as the window starts

struct OptimizeCase {
  const char* name;
  std::vector<Control> ticked;  // ticked by hand
  bool selectAll;               // 选择框_ALL clicked first (ticks all four)
  // Applied to the snapshot taken before the run to give the expected files.
  Change change;
  Status status;
  // Whether the two power commands must be started.
  bool powerRuns;
};

// Note that the Cross step alone also purges logs. When several steps run, the log step's caption
// is the one left on the label, except on the select-all path, which shows kOptimizeDone instead.
// The last case ticks only 选择框_ALL, without the click handler, and still expects the three
// select-all steps.
TEST(OnOptimizeClicked, RunsTheTickedStepsOrTheSelectAllSet) {
  const OptimizeCase cases[] = {
      {"nothing ticked changes nothing", {}, false, Steps({}), kUntouched, false},
      {"DX11 alone", {Control::选择框_DX11}, false, Dx11On, kUntouched, false},
      {"Cross alone", {Control::选择框_Cross}, false, Steps({CrossAside, Purge}),
       {StatusColor::kBlue, kCrossDone}, false},
      {"log alone", {Control::选择框_log}, false, Purge, {StatusColor::kTeal, kLogsPurged}, false},
      {"power alone", {Control::选择框_电源}, false, Steps({}), kUntouched, true},
      {"log and power", {Control::选择框_log, Control::选择框_电源}, false, Purge,
       {StatusColor::kTeal, kLogsPurged}, true},
      {"all four by hand: the log step writes last",
       {Control::选择框_DX11, Control::选择框_Cross, Control::选择框_log, Control::选择框_电源}, false,
       Steps({Dx11On, CrossAside, Purge}), {StatusColor::kTeal, kLogsPurged}, true},
      {"select-all: three steps, no power step", {}, true, Steps({Dx11On, CrossAside, Purge}),
       {StatusColor::kTeal, kOptimizeDone}, false},
      {"select-all alone, the four cleared by hand", {Control::选择框_ALL}, false,
       Steps({Dx11On, CrossAside, Purge}), {StatusColor::kTeal, kOptimizeDone}, false},
  };
  for (const OptimizeCase& c : cases) {
    GameTree tree;
    if (c.selectAll) {
      tree.controls.SetTicked(Control::选择框_ALL, true);
      OnSelectAllClicked(tree.app);
      // Select-all ticks the power box too, yet that case expects no power commands.
      ASSERT_TRUE(tree.controls.Ticked(Control::选择框_电源)) << c.name;
    }
    for (Control box : c.ticked) tree.controls.SetTicked(box, true);
    Files expected = tree.windows.Snapshot();
    c.change(tree, expected);

    OnOptimizeClicked(tree.app);

    EXPECT_EQ(tree.windows.Snapshot(), expected) << c.name;
    EXPECT_TRUE(tree.controls.messageBoxes.empty()) << c.name;
    EXPECT_EQ(tree.controls.TextColor(Control::标签4), c.status.color) << c.name;
    EXPECT_EQ(tree.controls.Caption(Control::标签4), c.status.caption) << c.name;
    EXPECT_EQ(tree.windows.startedCommands, c.powerRuns ? kPowerCommands : std::vector<AnsiText>{}) << c.name;
  }
}

// The first run does all three steps. The later log is then added, so the second run is expected
// only to delete it and to leave Cross and the first backup alone.
TEST(OnOptimizeClicked, SecondSelectAllRunOfTheSameSelectionOnlySwitchesAndPurges) {
  GameTree tree;
  tree.controls.SetTicked(Control::选择框_ALL, true);
  OnOptimizeClicked(tree.app);
  tree.windows.AddFile(tree.At("Game\\Logs\\later.log"));
  Files expected = tree.windows.Snapshot();
  expected.erase(tree.At("Game\\Logs\\later.log"));

  OnOptimizeClicked(tree.app);

  EXPECT_EQ(tree.windows.Snapshot(), expected);  // Cross stays, the first backup too
  // The fake's records are not cleared between the two runs, so these counts cover both: one DACL
  // write and one sleep of 200 in all.
  EXPECT_EQ(tree.windows.daclWrites.size(), 1u);
  EXPECT_EQ(tree.windows.sleeps, std::vector<std::uint32_t>{200});
  EXPECT_EQ(tree.controls.Caption(Control::标签4), kOptimizeDone);
}

struct RefusalCase {
  const char* name;
  std::function<void(GameTree&)> arrange;
  std::optional<Box> box;  // nullopt: not refused
};

TEST(OnOptimizeClicked, RefusesWhileWeGameRunsOrWithoutADrive) {
  const Box weGame{kWeGameMessage, kWeGameTitle};
  const Box noDrive{kNoDriveMessage, kNoDriveTitle};
  // Builds an arrange function that lists the named executable among other running processes.
  auto running = [](const char* exe) {
    return [exe](GameTree& t) { t.windows.processes = {{4, "System"}, {1234, exe}, {88, "explorer.exe"}}; };
  };
  const RefusalCase cases[] = {
      {"wegame.exe", running("wegame.exe"), weGame},
      {"WeGame.exe", running("WeGame.exe"), weGame},
      {"WEGAME.EXE", running("WEGAME.EXE"), weGame},
      {"WeGame and no drive: WeGame first",
       [&](GameTree& t) {
         // A drive is missing too, yet the WeGame message must be the one shown.
         running("WeGame.exe")(t);
         t.controls.SetCaption(Control::标签3, NoDriveTip);
       },
       weGame},
      {"no drive chosen",
       [](GameTree& t) {
         t.state.installRoot.clear();
         t.controls.SetCaption(Control::标签3, NoDriveTip);
       },
       noDrive},
      {"a selection that gave an empty root",
       [](GameTree& t) {
         // Unlike the case above, the label holds empty text rather than the no-drive tip, and the
         // refusal must still come.
         t.state.installRoot.clear();
         t.controls.SetCaption(Control::标签3, "");
       },
       noDrive},
      {"a name that only contains wegame.exe", running("wegame.exe.old"), std::nullopt},
      {"snapshot fails: counts as not running",
       [&](GameTree& t) {
         running("wegame.exe")(t);
         t.windows.Fail(FakeOp::kSnapshotProcesses);
       },
       std::nullopt},
  };
  for (const RefusalCase& c : cases) {
    GameTree tree;
    // Select-all ticks all four step boxes, so a refusal must stop the power step as well as the
    // file steps.
    tree.controls.SetTicked(Control::选择框_ALL, true);
    OnSelectAllClicked(tree.app);
    // The empty root would address \Game\Config and every log of the current drive.
    tree.windows.AddFile("C:\\Game\\Config\\game.cfg", kGameCfg);
    tree.windows.AddFile("C:\\Velmora\\velmora.log");
    c.arrange(tree);
    const Files before = tree.windows.Snapshot();

    OnOptimizeClicked(tree.app);

    // An unrefused case runs the full select-all path to its success caption.
    if (!c.box) {
      EXPECT_TRUE(tree.controls.messageBoxes.empty()) << c.name;
      EXPECT_EQ(tree.controls.Caption(Control::标签4), kOptimizeDone) << c.name;
      continue;
    }
    // A refusal changes no file, shows exactly one box, leaves the label empty, starts no command
    // and writes no DACL.
    EXPECT_EQ(tree.windows.Snapshot(), before) << c.name;
    ASSERT_EQ(tree.controls.messageBoxes.size(), 1u) << c.name;
    EXPECT_EQ(tree.controls.messageBoxes[0].text, c.box->text) << c.name;
    EXPECT_EQ(tree.controls.messageBoxes[0].title, c.box->title) << c.name;
    EXPECT_EQ(tree.controls.Caption(Control::标签4), "") << c.name;
    EXPECT_TRUE(tree.windows.startedCommands.empty()) << c.name;
    EXPECT_TRUE(tree.windows.daclWrites.empty()) << c.name;
  }
}

// With an empty root, each step box alone is refused with the no-drive box, the DX11 box included,
// though it is otherwise silent on failure.
TEST(OnOptimizeClicked, EmptyRootRefusesEveryBoxAlone) {
  for (Control box : {Control::选择框_DX11, Control::选择框_Cross, Control::选择框_log, Control::选择框_电源}) {
    GameTree tree;
    tree.state.installRoot.clear();
    tree.controls.SetCaption(Control::标签3, "");
    tree.controls.SetTicked(box, true);
    tree.windows.AddFile("C:\\Velmora\\velmora.log");
    const Files before = tree.windows.Snapshot();

    OnOptimizeClicked(tree.app);

    EXPECT_EQ(tree.windows.Snapshot(), before);
    ASSERT_EQ(tree.controls.messageBoxes.size(), 1u);
    EXPECT_EQ(tree.controls.messageBoxes[0].text, kNoDriveMessage);
    EXPECT_TRUE(tree.windows.startedCommands.empty());
  }
}

struct Dx11FailureCase {
  const char* name;
  std::function<void(GameTree&)> arrange;
};

// Ways the DX11 key cannot be set, or must not be: no change to game.cfg
// without its backup.
const Dx11FailureCase kDx11Failures[] = {
    {"the game's Game\\Config folder missing", [](GameTree& t) { t.windows.Remove(t.At("Game\\Config")); }},
    {"game.cfg read-only", [](GameTree& t) { t.windows.SetReadOnly(t.At("Game\\Config\\game.cfg")); }},
    {"INI write fails", [](GameTree& t) { t.windows.Fail(FakeOp::kWriteIniValue); }},
    {"a folder named game.cfg.bak", [](GameTree& t) { t.windows.AddDirectory(t.At("Game\\Config\\game.cfg.bak")); }},
    {"game.cfg cannot be read", [](GameTree& t) { t.windows.Fail(FakeOp::kReadFileBytes); }},
    {"disk full during the backup", [](GameTree& t) { t.windows.freeBytes = 10; }},
};

// game.cfg keeps its bytes, and its backup is as it was or whole.
void ExpectGameCfgKept(const GameTree& tree, const Files& before, const char* name) {
  const Files now = tree.windows.Snapshot();
  auto bytesIn = [](const Files& files, const AnsiText& path) {
    const auto entry = files.find(path);
    return entry == files.end() ? std::string("<none>") : entry->second;
  };
  const AnsiText cfg = tree.At("Game\\Config\\game.cfg");
  const AnsiText backup = tree.At("Game\\Config\\game.cfg.bak");
  EXPECT_EQ(bytesIn(now, cfg), bytesIn(before, cfg)) << name;
  // The backup may be unchanged, or a whole copy of game.cfg's original bytes; any other content
  // fails.
  EXPECT_TRUE(bytesIn(now, backup) == bytesIn(before, backup) || bytesIn(now, backup) == bytesIn(before, cfg))
      << name << ": game.cfg.bak holds \"" << bytesIn(now, backup) << "\"";
}

// On the select-all path a key not written is refused, after the other two
// steps, and no success is claimed; the DX11 box alone stays silent.
TEST(OnOptimizeClicked, Dx11KeyNotWrittenIsRefusedOnTheSelectAllPathAndSilentAlone) {
  for (const Dx11FailureCase& c : kDx11Failures) {
    for (const Control box : {Control::选择框_ALL, Control::选择框_DX11}) {
      GameTree tree;
      tree.controls.SetTicked(box, true);
      c.arrange(tree);
      const Files before = tree.windows.Snapshot();

      OnOptimizeClicked(tree.app);

      ExpectGameCfgKept(tree, before, c.name);
      // Alone, the DX11 box shows nothing and leaves the label empty on any of these failures.
      if (box == Control::选择框_DX11) {
        EXPECT_TRUE(tree.controls.messageBoxes.empty()) << c.name;
        EXPECT_EQ(tree.controls.Caption(Control::标签4), "") << c.name;
        continue;
      }
      ASSERT_EQ(tree.controls.messageBoxes.size(), 1u) << c.name;
      EXPECT_EQ(tree.controls.messageBoxes[0].text, kDx11FailedMessage) << c.name;
      EXPECT_EQ(tree.controls.messageBoxes[0].title, kFailureTitle) << c.name;
      EXPECT_NE(tree.controls.Caption(Control::标签4), kOptimizeDone) << c.name;
      // Crossbak existing and root.log gone show that the Cross and log steps still ran before the
      // DX11 refusal.
      EXPECT_TRUE(tree.windows.IsDir(tree.At("Crossbak"))) << c.name;
      EXPECT_FALSE(tree.windows.Exists(tree.At("root.log"))) << c.name;
    }
  }
}

// A log that is held open is simply left in place: no box appears, and the run still reports
// kOptimizeDone.
TEST(OnOptimizeClicked, LogsInUseAreNoFailureOnTheSelectAllPath) {
  GameTree tree;
  tree.controls.SetTicked(Control::选择框_ALL, true);
  tree.windows.SetHeldOpen(tree.At("root.log"));

  OnOptimizeClicked(tree.app);

  EXPECT_TRUE(tree.controls.messageBoxes.empty());
  EXPECT_TRUE(tree.windows.Exists(tree.At("root.log")));
  EXPECT_EQ(tree.controls.Caption(Control::标签4), kOptimizeDone);
}

// ---- OnSelectAllClicked --------------------------------------------------

TEST(OnSelectAllClicked, GivesTheFourStepBoxesItsOwnState) {
  const Control boxes[] = {Control::选择框_DX11, Control::选择框_Cross, Control::选择框_log, Control::选择框_电源};
  for (bool ticked : {true, false}) {
    TestApp t;
    // The step boxes start opposite to the select-all box, so each must visibly flip.
    for (Control box : boxes) t.controls.SetTicked(box, !ticked);
    t.controls.SetTicked(Control::选择框_ALL, ticked);

    OnSelectAllClicked(t.app);

    for (Control box : boxes) EXPECT_EQ(t.controls.Ticked(box), ticked) << static_cast<int>(box);
    EXPECT_EQ(t.controls.Ticked(Control::选择框_ALL), ticked);
    EXPECT_TRUE(t.controls.Ticked(Control::单选框1));  // the radio group is not a step box
  }
}

// ---- FindProcessByName ---------------------------------------------------

struct FindCase {
  const char* name;
  std::vector<ProcessEntry> processes;
  AnsiText wanted;
  bool caseSensitive;
  // The expected process id; 0 means no match.
  std::uint32_t id;
};

TEST(FindProcessByName, ComparesWholeNamesIgnoringAsciiCase) {
  const AnsiText jouA = "\x81\x61";  // a double-byte character whose second byte looks like "a"
  const AnsiText jouUpperA = "\x81\x41";
  // A match must cover the whole name, compared only up to the entry's first zero byte. ASCII case
  // is ignored unless the search is case-sensitive, and the first match in the list wins.
  const FindCase cases[] = {
      {"exact", {{7, "wegame.exe"}}, "wegame.exe", false, 7},
      {"mixed case", {{7, "WeGame.exe"}}, "wegame.exe", false, 7},
      {"upper case", {{7, "WEGAME.EXE"}}, "wegame.exe", false, 7},
      {"first of two", {{7, "WeGame.exe"}, {9, "wegame.exe"}}, "wegame.exe", false, 7},
      {"case-sensitive skips other cases", {{7, "WeGame.exe"}, {9, "wegame.exe"}}, "wegame.exe", true, 9},
      {"case-sensitive, none", {{7, "WEGAME.EXE"}}, "wegame.exe", true, 0},
      {"a longer name", {{7, "wegame.exe.old"}}, "wegame.exe", false, 0},
      {"a shorter name", {{7, "wegame"}}, "wegame.exe", false, 0},
      {"the entry's text ends at its first zero", {{7, AnsiText("wegame.exe\0junk", 15)}}, "wegame.exe", false, 7},
      {"double-byte names compare whole", {{7, "游戏.EXE"}}, "游戏.exe", false, 7},
      {"second bytes are never folded", {{7, jouUpperA + ".exe"}}, jouA + ".exe", false, 0},
      {"none running", {}, "wegame.exe", false, 0},
  };
  for (const FindCase& c : cases) {
    FakeWindows windows;
    windows.processes = c.processes;
    EXPECT_EQ(FindProcessByName(windows, c.wanted, c.caseSensitive), c.id) << c.name;
  }
}

TEST(FindProcessByName, FailedSnapshotFindsNothing) {
  FakeWindows windows;
  windows.processes = {{7, "wegame.exe"}};
  windows.Fail(FakeOp::kSnapshotProcesses);
  // Called without the case flag, so its default applies; a failed process snapshot yields 0, the
  // same as no match.
  EXPECT_EQ(FindProcessByName(windows, "wegame.exe"), 0u);
}

}  // namespace
}  // namespace velmora
