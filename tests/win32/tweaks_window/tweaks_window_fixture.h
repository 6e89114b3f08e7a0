#pragma once

// A test of the tweaks through the real window: a fresh game install on D:,
// Velmora started from a folder of its own on P: with drive D chosen, and
// the ways a test clicks, waits and looks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/control_table.h"
#include "platform/ansi_text.h"
#include "platform/win32/wide_text.h"
#include "tests/support/game_install_files.h"
#include "tests/win32/harness/harness.h"

namespace velmora::window_test {

// A game install on D: below a Chinese folder name, holding the client's
// system.yaml, a game.cfg with two sections, a Cross folder, log files in
// several folders (one whose name ends in "乗", whose second byte is "\"),
// and files that must survive a log purge: names that only look like logs
// (their 8.3 short names do end in .LOG) and logs inside dot folders.
class GameInstall {
 public:
  static constexpr const char kRoot[] = "D:\\WeGameApps\\英雄联盟";
  // The client's own system.yaml: not ASCII only, one line ended by LF alone.
  static constexpr const char kClientYaml[] =
      "---\r\napp:\r\n  app_name: LeagueClient\r\n# 腾讯客户端自带\n"
      "custom_landing_url: https://lol.qq.com/client/v2/index.html\r\ndefault_region: TENCENT\r\n";

  // Removes what an earlier test left and makes the install afresh.
  void Create();
  void Remove();

  // The on-disk path of an entry below the root.
  std::wstring Path(const AnsiText& suffix) const;
  std::wstring Root() const { return WideFrom936(kRoot); }
  std::wstring LiveYaml() const { return Path("LeagueClient\\system.yaml"); }
  std::wstring BackupYaml() const { return Path("LeagueClient\\system.yaml.bak"); }
  std::wstring GameCfg() const { return Path("Game\\Config\\game.cfg"); }
  std::wstring GameCfgBackup() const { return Path("Game\\Config\\game.cfg.bak"); }

  // Sizes and write times of everything below the root, folders too: for
  // showing that nothing at all was touched.
  TreeSnapshot Snapshot() const { return SnapshotTree(Root()); }
  TreeContents Contents() const { return ContentsOf(Root()); }

  // Every file a log purge must delete, and the files it must keep.
  static std::vector<AnsiText> Logs();
  static std::vector<AnsiText> KeptFiles();
  // The Cross folder's files, relative to it.
  static std::vector<AnsiText> CrossFiles();
};


// Colours of the program's captions, as the screen shows them.
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kTeal = RGB(0, 128, 128);
inline constexpr COLORREF kRed = RGB(255, 0, 0);

class TweaksWindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes `folder_` the empty folder P:\<name>.
  void UseProgramFolder(const std::wstring& name);
  // Starts Velmora from `folder_` and chooses drive D; true once 标签3
  // shows the install root and the drive's search has ended.
  bool StartOnGameDrive();

  // Clicks a button and waits until the window has handled the click, its
  // handler included: for handlers that show no box. Nothing the test does
  // meanwhile can get in the handler's way (a file the test reads is one
  // the handler cannot write).
  void ClickAndWait(Control control);
  // Clicks a box unless it already shows the state wanted.
  void SetTicked(Control box, bool ticked);
  // Waits until a control's caption shows pixels of `color`.
  bool ShowsColor(Control control, COLORREF color);
  // The refusal box: its title, text and stop icon; pressing OK closes it.
  void ExpectRefusal(const char* text, const char* title);

  std::wstring folder_;  // Velmora's own folder
  GameInstall game_;
  std::unique_ptr<Velmora> velmora_;
};

}  // namespace velmora::window_test
