#pragma once

#include <map>
#include <vector>

#include "platform/text_search.h"
#include "tests/support/game_install_files.h"
#include "tests/support/test_app.h"

namespace velmora {

// The files a backup keeps, and the backups, below the install root.
inline constexpr char kLiveYamlPath[] = "LeagueClient\\system.yaml";
inline constexpr char kBackupYamlPath[] = "LeagueClient\\system.yaml.bak";
inline constexpr char kGameCfgPath[] = "Game\\Config\\game.cfg";
inline constexpr char kGameCfgBackupPath[] = "Game\\Config\\game.cfg.bak";

// A chosen drive holding a game install: the root shown in 标签3, a
// game.cfg with two sections, a Cross folder, log files in several folders
// and files that only look like logs, dot folders holding logs, and the
// program's own Game\Config folder on C:.
struct GameTree : TestApp {
  static constexpr const char kRoot[] = "D:\\Games\\LOL";
  static constexpr const char kProgramConfig[] = "C:\\Velmora\\Game\\Config";

  explicit GameTree(const AnsiText& root = kRoot) : root_(root) {
    state.installRoot = root;
    controls.SetCaption(Control::标签3, root);
    windows.AddFile(At("LeagueClient\\system.yaml"), "yaml");
    windows.AddFile(At("Game\\Config\\game.cfg"), kGameCfg);
    windows.AddFile(At("Cross\\cross.dat"), "cross");
    windows.AddFile(At("Cross\\data\\z.bin"), "z");
    for (const AnsiText& log : Logs()) windows.AddFile(At(log), "log");
    for (const AnsiText& kept : GameKeptFiles()) windows.AddFile(At(kept), "kept");
    windows.AddDirectory(kProgramConfig);
  }

  // The on-disk path of an entry below the root.
  AnsiText At(const AnsiText& suffix) const { return WithTrailingBackslash(root_) + suffix; }

  // Every file the purge must delete.
  static std::vector<AnsiText> Logs() { return GameLogFiles(); }

 private:
  AnsiText root_;
};

// Expected changes to a FakeWindows::Snapshot().
using Files = std::map<AnsiText, std::string>;

inline void ErasePurgedLogs(const GameTree& tree, Files& files) {
  for (const AnsiText& log : GameTree::Logs()) files.erase(tree.At(log));
}

// Renames `from` and everything below it to `to`.
inline void MoveEntries(Files& files, const AnsiText& from, const AnsiText& to) {
  Files moved;
  for (auto it = files.begin(); it != files.end();) {
    if (it->first == from || it->first.compare(0, from.size() + 1, from + "\\") == 0) {
      moved[to + it->first.substr(from.size())] = it->second;
      it = files.erase(it);
    } else {
      ++it;
    }
  }
  files.insert(moved.begin(), moved.end());
}

}  // namespace velmora
