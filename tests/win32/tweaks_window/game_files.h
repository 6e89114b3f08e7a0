#pragma once

// Files on the test drives, read from the test process with plain Win32
// calls (the harness writes and removes them), and a game install on D:
// made fresh for each test.
#include "platform/win32/windows_include.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "tests/win32/window/harness.h"

namespace velmora::window_test {

// A path given as code page 936 bytes, for the wide functions.
std::wstring Wide(const AnsiText& cp936);

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadBytes(const std::wstring& path);
bool IsFile(const std::wstring& path);
bool IsFolder(const std::wstring& path);
// An INI value as GetPrivateProfileStringW reads it; "(none)" when absent.
AnsiText IniValue(const std::wstring& file, const char* section, const char* key);

// Every file and folder below a folder: relative path → the file's bytes,
// or nothing for a folder. Unlike a TreeSnapshot it does not change when a
// folder's write time does, so it shows which files a step changed.
using TreeContents = std::map<std::wstring, std::optional<std::string>>;
TreeContents ContentsOf(const std::wstring& folder);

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
  static constexpr const char kGameCfg[] = "[General]\r\nWindowMode=2\r\n[Performance]\r\nShadowQuality=1\r\n";

  // Removes what an earlier test left and makes the install afresh.
  void Create();
  void Remove();

  // The on-disk path of an entry below the root.
  std::wstring Path(const AnsiText& suffix) const;
  std::wstring Root() const { return Wide(kRoot); }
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

// The contents without the entries `paths` (code page 936, relative to the
// contents' folder) and everything below them.
TreeContents Without(TreeContents contents, const std::vector<AnsiText>& paths);

}  // namespace velmora::window_test
