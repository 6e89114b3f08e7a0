/*
 * Test-side helpers that read the drive with plain Win32 calls and build the game install on D:.
 * GameInstall::Create wipes D:\WeGameApps and writes the client's yaml, game.cfg, Cross files,
 * logs and kept files below kRoot. ContentsOf pairs each path from SnapshotTree with its bytes,
 * and Without drops the named entries and everything under them.
 */
#include "tests/win32/tweaks_window/game_files.h"

#include <gtest/gtest.h>

#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"
#include "tests/support/game_install_files.h"

namespace velmora::window_test {

std::wstring Wide(const AnsiText& cp936) { return WideFrom936(cp936); }

std::optional<std::string> ReadBytes(const std::wstring& path) {
  // Every share mode is granted, so a file another handle holds open (even without delete sharing)
  // can still be read here.
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  return bytes;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

AnsiText IniValue(const std::wstring& file, const char* section, const char* key) {
  wchar_t value[256] = L"";
  // Values longer than the 256-character buffer come back cut short.
  GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), L"(none)", value, 256, file.c_str());
  return Cp936FromWide(value);
}

void GameInstall::Create() {
  RemoveTree(L"D:\\WeGameApps");
  // Fatal, so no test runs on top of leftovers from an earlier one.
  ASSERT_FALSE(IsFolder(L"D:\\WeGameApps")) << "an earlier test's install cannot be removed";
  ASSERT_TRUE(WriteTestFile(LiveYaml(), kClientYaml));
  ASSERT_TRUE(WriteTestFile(GameCfg(), kGameCfg));
  for (const AnsiText& file : CrossFiles()) ASSERT_TRUE(WriteTestFile(Path("Cross\\" + file), "cross " + file));
  for (const AnsiText& file : Logs()) ASSERT_TRUE(WriteTestFile(Path(file), "log"));
  for (const AnsiText& file : KeptFiles()) ASSERT_TRUE(WriteTestFile(Path(file), "kept"));
}

void GameInstall::Remove() {
  RemoveTree(L"D:\\WeGameApps");
  EXPECT_FALSE(IsFolder(L"D:\\WeGameApps"));
}

std::wstring GameInstall::Path(const AnsiText& suffix) const { return Wide(AnsiText(kRoot) + "\\" + suffix); }

std::vector<AnsiText> GameInstall::Logs() { return GameLogFiles(); }

std::vector<AnsiText> GameInstall::KeptFiles() { return GameKeptFiles(); }

std::vector<AnsiText> GameInstall::CrossFiles() { return {"cross.dat", "data\\z.bin"}; }

TreeContents ContentsOf(const std::wstring& folder) {
  TreeContents contents;
  for (const auto& [path, sizeAndTime] : SnapshotTree(folder)) {
    const std::wstring full = folder + L"\\" + path;
    // A file that cannot be read also maps to nullopt, the same as a folder.
    contents[path] = IsFolder(full) ? std::nullopt : ReadBytes(full);
  }
  return contents;
}

TreeContents Without(TreeContents contents, const std::vector<AnsiText>& paths) {
  for (const AnsiText& path : paths) {
    const std::wstring entry = Wide(path);
    for (auto it = contents.begin(); it != contents.end();) {
      // Needs a backslash right after the prefix: "Game\Logs" removes "Game\Logs\a.log" but not
      // "Game\LogsOld".
      const bool below = it->first.size() > entry.size() && it->first.compare(0, entry.size(), entry) == 0 &&
                         it->first[entry.size()] == L'\\';
      // erase returns the following iterator, so the loop advances only when nothing was removed.
      it = it->first == entry || below ? contents.erase(it) : std::next(it);
    }
  }
  return contents;
}

}  // namespace velmora::window_test
