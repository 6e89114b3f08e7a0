#pragma once

// Files and folders on the test drives, made, read and removed by the test
// process with plain Win32 calls. Paths are Windows paths such as
// L"D:\\WeGameApps\\英雄联盟"; every call goes through "\\?\" so that
// paths beyond MAX_PATH work too.
#include "platform/win32/windows_include.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ansi_text.h"

namespace velmora::window_test {

// Writes a file with these bytes, making the folders on the way; a path
// ending in "\" makes that folder instead.
bool WriteTestFile(const std::wstring& path, const std::string& bytes = "test");
// Makes every missing folder of `folder`.
bool MakeFolders(const std::wstring& folder);
// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadBytes(const std::wstring& path);
bool Exists(const std::wstring& path);
bool IsFile(const std::wstring& path);
bool IsFolder(const std::wstring& path);
// An INI value as GetPrivateProfileStringW reads it; "(none)" when absent.
AnsiText IniValue(const std::wstring& file, const char* section, const char* key);

// Removes everything below `folder` (a drive root such as L"D:\\" too);
// RemoveTree removes the folder itself as well. Read-only files go too.
void EmptyFolder(const std::wstring& folder);
void RemoveTree(const std::wstring& folder);

// A new folder in the temporary folder, removed with all it holds when this
// goes. Named "velmora-<process id>-<n>-<name>": the name comes last, so that
// a test chooses how the folder's name ends ("乗").
class TempFolder {
 public:
  explicit TempFolder(const std::wstring& name);
  ~TempFolder() {
    if (Made()) RemoveTree(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& Path() const { return path_; }
  bool Made() const { return IsFolder(path_); }

 private:
  std::wstring path_;
};

// The names of `folder`'s subfolders in the order Windows lists them, which
// is the order a search meets them.
std::vector<std::wstring> ListedSubfolders(const std::wstring& folder);

// Every file and folder below a folder: relative path → size and last
// write time. Equal snapshots mean nothing was touched.
using TreeSnapshot = std::map<std::wstring, std::pair<ULONGLONG, ULONGLONG>>;
TreeSnapshot SnapshotTree(const std::wstring& folder);

// Every file and folder below a folder: relative path → the file's bytes,
// or nothing for a folder. Unlike a TreeSnapshot it does not change when a
// folder's write time does, so it shows which files a step changed.
using TreeContents = std::map<std::wstring, std::optional<std::string>>;
TreeContents ContentsOf(const std::wstring& folder);
// The contents without the entries `paths` (code page 936, relative to the
// contents' folder) and everything below them.
TreeContents Without(TreeContents contents, const std::vector<AnsiText>& paths);

}  // namespace velmora::window_test
