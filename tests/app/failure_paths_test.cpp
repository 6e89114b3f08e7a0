// Every handler, with each Windows operation failing in turn: no crash, no
// success text where the failure must be refused, and the user's files as
// the handler promises: a backup that existed stays as it was, and no file
// is lost (a file may only change when its backup holds what it held, and
// only log files may go).
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/event_bindings.h"
#include "app/optimize.h"
#include "core/texts.h"
#include "discovery/drive_selection.h"
#include "platform/wildcard.h"
#include "tests/support/game_tree.h"
#include "tweaks/dx11.h"
#include "tweaks/home_page.h"

namespace velmora {
namespace {

struct Scenario {
  const char* name;
  std::function<void(GameTree&)> arrange;
  Handler act;
  // The operations whose failure the handler must refuse with a box rather
  // than report success, and the success text it must not show then.
  std::set<FakeOp> mustRefuse;
  const char* successText;
};

// Each live file and the backup that keeps what it held.
struct BackedUp {
  const char* live;
  const char* backup;
};
const BackedUp kBackedUp[] = {
    {"LeagueClient\\system.yaml", "LeagueClient\\system.yaml.bak"},
    {"Game\\Config\\game.cfg", "Game\\Config\\game.cfg.bak"},
};
const char* const kCrossFolders[] = {"Crossbak", "Crossend"};

void Tick(GameTree& tree, Control box) { tree.controls.SetTicked(box, true); }

const Scenario kScenarios[] = {
    {"replace, first time",
     [](GameTree&) {},
     &OnReplaceHomePageClicked,
     {FakeOp::kReadFileBytes, FakeOp::kWriteFlushedFile, FakeOp::kPublishNewFile, FakeOp::kSwapInFile},
     kHomePageReplaced},
    {"replace, backup exists",
     [](GameTree& t) {
       t.windows.AddFile(t.At("LeagueClient\\system.yaml.bak"), "the client's own file");
       t.controls.SetTicked(Control::单选框2, true);
     },
     &OnReplaceHomePageClicked,
     {FakeOp::kWriteFlushedFile, FakeOp::kSwapInFile},
     kHomePageReplaced},
    {"restore",
     [](GameTree& t) { t.windows.AddFile(t.At("LeagueClient\\system.yaml.bak"), "the client's own file"); },
     &OnRestoreHomePageClicked,
     {FakeOp::kReadFileBytes, FakeOp::kWriteFlushedFile, FakeOp::kSwapInFile},
     kHomePageRestored},
    // No DX11 key without game.cfg's backup.
    {"select all, first run",
     [](GameTree& t) { Tick(t, Control::选择框_ALL); },
     &OnOptimizeClicked,
     {FakeOp::kReadFileBytes, FakeOp::kWriteFlushedFile, FakeOp::kPublishNewFile, FakeOp::kWriteIniValue},
     kOptimizeDone},
    {"select all, backups exist",
     [](GameTree& t) {
       Tick(t, Control::选择框_ALL);
       t.windows.AddFile(t.At("Game\\Config\\game.cfg.bak"), "the game's own settings");
       t.windows.AddFile(t.At("Crossbak\\old.dat"), "first Cross");
     },
     &OnOptimizeClicked,
     {FakeOp::kWriteIniValue},
     kOptimizeDone},
    {"DX11 alone", [](GameTree& t) { Tick(t, Control::选择框_DX11); }, &OnOptimizeClicked, {}, nullptr},
    {"Cross alone", [](GameTree& t) { Tick(t, Control::选择框_Cross); }, &OnOptimizeClicked, {}, nullptr},
    {"logs alone", [](GameTree& t) { Tick(t, Control::选择框_log); }, &OnOptimizeClicked, {}, nullptr},
    {"power alone", [](GameTree& t) { Tick(t, Control::选择框_电源); }, &OnOptimizeClicked, {}, nullptr},
    {"restore DX11", [](GameTree&) {}, &OnRestoreDx11Clicked, {}, nullptr},
    {"select-all box", [](GameTree& t) { Tick(t, Control::选择框_ALL); }, &OnSelectAllClicked, {}, nullptr},
    {"drive chosen",
     [](GameTree& t) { t.controls.drive = "D"; },
     [](App& app) {
       DriveSearches searches;
       OnDriveChanged(app, searches);
     },
     {},
     nullptr},
};

bool IsLog(const AnsiText& path) {
  const std::size_t slash = path.rfind('\\');
  return MatchesWildcard("*.log", path.substr(slash + 1));
}

// The settings file may only change in its DX11BetaTest line.
bool KeepsAllButDx11Key(const std::string& before, const std::string& after) {
  std::size_t start = 0;
  while (start < before.size()) {
    std::size_t end = before.find("\r\n", start);
    if (end == std::string::npos) end = before.size();
    const std::string line = before.substr(start, end - start);
    if (line.rfind("DX11BetaTest=", 0) != 0 && after.find(line) == std::string::npos) return false;
    start = end + 2;
  }
  return true;
}

// Why `path`, which held `bytes` before, may be missing or changed now; empty
// text when it may not. (That an existing backup stays as it was is checked
// on its own.)
AnsiText Excuse(const GameTree& tree, const Files& before, const Files& after, const AnsiText& path,
                const std::string& bytes) {
  if (IsLog(path)) return "a log";
  // Switching the test mode off needs no backup; switching it on does.
  if (path == tree.At("Game\\Config\\game.cfg") && after.count(path) && KeepsAllButDx11Key(bytes, after.at(path)) &&
      after.at(path).find("DX11BetaTest=0") != std::string::npos) {
    return "only the DX11 key switched off";
  }
  for (const BackedUp& pair : kBackedUp) {
    if (path != tree.At(pair.live)) continue;
    // A backup taken earlier already keeps the user's own file.
    if (before.count(tree.At(pair.backup))) return "backed up before";
    auto backup = after.find(tree.At(pair.backup));
    if (backup != after.end() && backup->second == bytes) return "its backup holds it";
  }
  const AnsiText cross = tree.At("Cross\\");
  if (path.compare(0, cross.size(), cross) == 0) {
    for (const char* folder : kCrossFolders) {
      auto moved = after.find(tree.At(folder) + "\\" + path.substr(cross.size()));
      if (moved != after.end() && moved->second == bytes) return "moved aside";
    }
  }
  return {};
}

TEST(FailurePaths, NoSuccessReportedForARefusedFailureAndNoFileLost) {
  for (const Scenario& scenario : kScenarios) {
    for (int opIndex = 0; opIndex < static_cast<int>(FakeOp::kCount); ++opIndex) {
      const FakeOp op = static_cast<FakeOp>(opIndex);
      GameTree tree;
      scenario.arrange(tree);
      const Files before = tree.windows.Snapshot();
      tree.windows.Fail(op);

      scenario.act(tree.app);

      const Files after = tree.windows.Snapshot();
      const std::string where = std::string(scenario.name) + ", failing op " + std::to_string(opIndex);
      for (const auto& [path, bytes] : before) {
        if (bytes == "<dir>") continue;
        auto now = after.find(path);
        if (now != after.end() && now->second == bytes) continue;
        EXPECT_FALSE(Excuse(tree, before, after, path, bytes).empty()) << where << ": lost or changed " << path;
      }
      for (const char* backup : {"LeagueClient\\system.yaml.bak", "Game\\Config\\game.cfg.bak", "Crossbak\\old.dat"}) {
        auto was = before.find(tree.At(backup));
        if (was == before.end()) continue;
        auto now = after.find(tree.At(backup));
        EXPECT_TRUE(now != after.end() && now->second == was->second) << where << ": backup changed " << backup;
      }
      if (scenario.mustRefuse.count(op)) {
        EXPECT_NE(tree.controls.Caption(Control::标签4), scenario.successText) << where;
        EXPECT_FALSE(tree.controls.messageBoxes.empty()) << where << ": failure not reported";
      }
    }
  }
}

}  // namespace
}  // namespace velmora
