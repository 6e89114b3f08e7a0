// Every handler that changes files, cut after each of its changes, once as a
// kill (nothing after the cut happens) and once as a power cut (the change
// at the cut is torn and every unflushed write is lost). After the cut, and
// again after a second run of the same handler by a restarted program:
// every original file is still there, byte for byte, as the live file or as
// its backup; no backup holds anything but a whole original; the client's
// system.yaml is either the old file or the new one (game.cfg is rewritten
// in place by Windows' own INI call and may tear: its backup keeps it). The
// second run ends where an uninterrupted run ends: for the home page in
// every file, elsewhere in the backups.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/event_bindings.h"
#include "app/optimize.h"
#include "core/texts.h"
#include "platform/wildcard.h"
#include "tests/support/game_tree.h"
#include "tweaks/dx11.h"
#include "tweaks/home_page.h"
#include "tweaks/home_page_templates.h"

namespace velmora {
namespace {

constexpr char kClientYaml[] = "the client's own system.yaml\r\n";

struct BackedUp {
  const char* live;
  const char* backup;
};
const BackedUp kBackedUp[] = {{kLiveYamlPath, kBackupYamlPath}, {kGameCfgPath, kGameCfgBackupPath}};

struct Handled {
  const char* name;
  std::function<void(GameTree&)> files;     // the world before the first run
  std::function<void(GameTree&)> controls;  // what the user set, each run
  Handler act;
  // Whether the second run must end with every file as an uninterrupted run
  // leaves it; otherwise only the backups must (a folder swap cut in half
  // ends differently, and a settings file torn by a power cut keeps its
  // loss: its backup holds the original).
  bool wholeWorldAsUninterrupted;
};

void Tick(GameTree& t, Control box) { t.controls.SetTicked(box, true); }
void HideAsSystem(GameTree& t, const char* suffix) {
  t.windows.SetHidden(t.At(suffix));
  t.windows.SetSystem(t.At(suffix));
}

const Handled kHandlers[] = {
    {"home page replace, no backup yet", [](GameTree&) {}, [](GameTree& t) { Tick(t, Control::单选框1); },
     &OnReplaceHomePageClicked, true},
    {"home page replace, backup exists",
     [](GameTree& t) { t.windows.AddFile(t.At(kBackupYamlPath), "the client's file before the first replacement\r\n"); },
     [](GameTree& t) { Tick(t, Control::单选框2); }, &OnReplaceHomePageClicked, true},
    {"home page restore",
     [](GameTree& t) {
       t.windows.AddFile(t.At(kBackupYamlPath), kClientYaml);
       t.windows.AddFile(t.At(kLiveYamlPath), BlankHomePageTemplate());
     },
     [](GameTree&) {}, &OnRestoreHomePageClicked, true},
    // SwapInFile gives the temporary the hidden and system attributes first
    // and renames it next: a cut between the two leaves a hidden temporary,
    // which Windows refuses to create anew until it is cleared.
    {"home page replace, hidden system system.yaml, no backup yet", [](GameTree& t) { HideAsSystem(t, kLiveYamlPath); },
     [](GameTree& t) { Tick(t, Control::单选框1); }, &OnReplaceHomePageClicked, true},
    {"home page replace, hidden system.yaml, backup exists",
     [](GameTree& t) {
       t.windows.AddFile(t.At(kBackupYamlPath), "the client's file before the first replacement\r\n");
       t.windows.SetHidden(t.At(kLiveYamlPath));
     },
     [](GameTree& t) { Tick(t, Control::单选框2); }, &OnReplaceHomePageClicked, true},
    {"home page restore, hidden system system.yaml",
     [](GameTree& t) {
       t.windows.AddFile(t.At(kBackupYamlPath), kClientYaml);
       t.windows.AddFile(t.At(kLiveYamlPath), BlankHomePageTemplate());
       HideAsSystem(t, kLiveYamlPath);
     },
     [](GameTree&) {}, &OnRestoreHomePageClicked, true},
    {"select all", [](GameTree&) {}, [](GameTree& t) { Tick(t, Control::选择框_ALL); }, &OnOptimizeClicked, false},
    {"DX11 step", [](GameTree&) {}, [](GameTree& t) { Tick(t, Control::选择框_DX11); }, &OnOptimizeClicked, false},
    {"Cross step", [](GameTree&) {}, [](GameTree& t) { Tick(t, Control::选择框_Cross); }, &OnOptimizeClicked, false},
    {"log step", [](GameTree&) {}, [](GameTree& t) { Tick(t, Control::选择框_log); }, &OnOptimizeClicked, true},
    {"DX11 restore",
     [](GameTree& t) {
       t.windows.AddFile(t.At(kGameCfgBackupPath), kGameCfg);
       t.windows.AddFile(t.At(kGameCfgPath), kGameCfgOn);
     },
     [](GameTree&) {}, &OnRestoreDx11Clicked, false},
};

bool IsLog(const AnsiText& path) { return MatchesWildcard("*.log", path.substr(path.rfind('\\') + 1)); }

// Whether the file that held `bytes` at `path` before can still be had back.
bool Recoverable(const GameTree& tree, const Files& before, const Files& now, const AnsiText& path,
                 const std::string& bytes) {
  auto live = now.find(path);
  if (live != now.end() && live->second == bytes) return true;
  if (IsLog(path)) return true;  // the purge is meant to delete it
  for (const BackedUp& pair : kBackedUp) {
    if (path != tree.At(pair.live)) continue;
    // A backup from an earlier run keeps the user's original (checked on
    // its own); the live file is the program's to change.
    if (before.count(tree.At(pair.backup))) return true;
    auto backup = now.find(tree.At(pair.backup));
    return backup != now.end() && backup->second == bytes;
  }
  const AnsiText cross = tree.At("Cross\\");
  if (path.compare(0, cross.size(), cross) == 0) {
    for (const char* aside : {"Crossbak\\", "Crossend\\"}) {
      auto moved = now.find(tree.At(aside) + path.substr(cross.size()));
      if (moved != now.end() && moved->second == bytes) return true;
    }
  }
  return false;
}

// The live system.yaml holds what it held before or what an uninterrupted
// run leaves there; nothing in between.
void ExpectLiveYamlOldOrNew(const GameTree& tree, const Files& before, const Files& expectedEnd, const Files& now,
                            const std::string& where) {
  const AnsiText live = tree.At(kLiveYamlPath);
  auto value = [&](const Files& files) { return files.count(live) ? files.at(live) : std::string("<none>"); };
  EXPECT_TRUE(value(now) == value(before) || value(now) == value(expectedEnd))
      << where << ": system.yaml holds \"" << value(now) << "\"";
}

void ExpectNothingLost(const GameTree& tree, const Files& before, const Files& now, const std::string& where) {
  for (const auto& [path, bytes] : before) {
    if (bytes == "<dir>") continue;
    EXPECT_TRUE(Recoverable(tree, before, now, path, bytes)) << where << ": lost " << path;
  }
  for (const BackedUp& pair : kBackedUp) {
    auto backup = now.find(tree.At(pair.backup));
    auto earlier = before.find(tree.At(pair.backup));
    if (earlier != before.end()) {
      EXPECT_TRUE(backup != now.end() && backup->second == earlier->second) << where << ": changed " << pair.backup;
    } else if (backup != now.end()) {
      auto original = before.find(tree.At(pair.live));
      EXPECT_TRUE(original != before.end() && backup->second == original->second)
          << where << ": partial or wrong backup " << pair.backup << ": \"" << backup->second << "\"";
    }
  }
}

// A program started afresh on the same drive, with the same boxes ticked.
void StartAgain(GameTree& tree, const Handled& handler) {
  tree.state = AppState{};
  tree.state.installRoot = GameTree::kRoot;
  tree.controls = FakeControls{};
  tree.controls.SetCaption(Control::标签3, GameTree::kRoot);
  handler.controls(tree);
}

TEST(CrashTable, EveryCutOfEveryHandlerLosesNothingAndASecondRunRecovers) {
  using Mode = FakeWindows::CutMode;
  for (const Handled& handler : kHandlers) {
    GameTree uninterrupted;
    uninterrupted.windows.AddFile(uninterrupted.At(kLiveYamlPath), kClientYaml);
    handler.files(uninterrupted);
    handler.controls(uninterrupted);
    handler.act(uninterrupted.app);
    const int changes = uninterrupted.windows.Changes();
    const Files expectedEnd = uninterrupted.windows.Snapshot();
    ASSERT_GT(changes, 0) << handler.name;

    for (Mode mode : {Mode::kStop, Mode::kTorn}) {
      for (int k = 1; k <= changes; ++k) {
        const std::string where = std::string(handler.name) + (mode == Mode::kStop ? ", killed" : ", power cut") +
                                  " after change " + std::to_string(k) + " of " + std::to_string(changes);
        GameTree tree;
        tree.windows.AddFile(tree.At(kLiveYamlPath), kClientYaml);
        handler.files(tree);
        handler.controls(tree);
        const Files before = tree.windows.Snapshot();
        const bool hidden = tree.windows.IsHidden(tree.At(kLiveYamlPath));
        const bool system = tree.windows.IsSystem(tree.At(kLiveYamlPath));
        tree.windows.CutAfter(k, mode);

        handler.act(tree.app);

        ASSERT_TRUE(tree.windows.Stopped()) << where;
        ExpectNothingLost(tree, before, tree.windows.Snapshot(), where);
        ExpectLiveYamlOldOrNew(tree, before, expectedEnd, tree.windows.Snapshot(), where);

        tree.windows.Restart();
        StartAgain(tree, handler);
        handler.act(tree.app);

        const Files end = tree.windows.Snapshot();
        ExpectNothingLost(tree, before, end, where + ", then run again");
        if (handler.wholeWorldAsUninterrupted) {
          EXPECT_EQ(end, expectedEnd) << where << ", then run again";
        } else {
          for (const BackedUp& pair : kBackedUp) {
            auto got = end.find(tree.At(pair.backup));
            auto want = expectedEnd.find(tree.At(pair.backup));
            EXPECT_TRUE((got == end.end() && want == expectedEnd.end()) ||
                        (got != end.end() && want != expectedEnd.end() && got->second == want->second))
                << where << ", then run again: " << pair.backup;
          }
        }
        for (const auto& [path, bytes] : end) {
          EXPECT_EQ(path.find(".velmora-tmp"), AnsiText::npos) << where << ", then run again: left " << path;
        }
        EXPECT_EQ(tree.windows.IsHidden(tree.At(kLiveYamlPath)), hidden) << where << ", then run again";
        EXPECT_EQ(tree.windows.IsSystem(tree.At(kLiveYamlPath)), system) << where << ", then run again";
      }
    }
  }
}

}  // namespace
}  // namespace velmora
