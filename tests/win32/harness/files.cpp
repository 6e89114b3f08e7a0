/*
 * Builds and inspects file trees for the tests with wide Win32 calls. Every path first goes
 * through LongForm, which adds the "\\?\" prefix and trims trailing separators, and Below joins
 * names onto a folder for the listing loops. Removal, listing and snapshots all walk folders with
 * FindFirstFileW/FindNextFileW and skip the dot entries: RemoveBelow recurses, and SnapshotTree
 * keeps its own stack of relative paths. ContentsOf pairs each snapshot path with the file's bytes
 * from ReadBytes, and Without filters that map, so a test can compare a tree before and after a
 * step.
 */
#include "tests/win32/harness/files.h"

#include <iterator>

#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"

namespace velmora::window_test {
namespace {

// "\\?\D:\" is the shortest folder there is.
constexpr std::size_t kLongPrefixAndDrive = 6;

// `path` with "\\?\" in front, without a trailing "\" (but for a drive root).
std::wstring LongForm(const std::wstring& path) {
  // Trailing separators are dropped only while more than three characters remain. "D:\" keeps the
  // backslash that makes it a root, and "D:\Games\\" becomes "D:\Games".
  std::wstring trimmed = path;
  while (trimmed.size() > 3 && trimmed.back() == L'\\') trimmed.pop_back();
  return L"\\\\?\\" + trimmed;
}

// `name` in `folder`, with one "\" between them: "\\?\" paths are taken as
// they stand, a doubled "\" included.
std::wstring Below(const std::wstring& folder, const std::wstring& name) {
  // An empty folder gives the name alone. Below("\\?\D:\", "*") gives "\\?\D:\*" and
  // Below("\\?\D:\a", "*") gives "\\?\D:\a\*".
  return folder.empty() || folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

// FindFirstFileW also reports "." and "..". Every walk skips them so it never lists the folder
// itself or its parent again.
bool IsDots(const wchar_t* name) { return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0; }

DWORD Attributes(const std::wstring& path) { return GetFileAttributesW(LongForm(path).c_str()); }

bool MakeLongFolders(const std::wstring& path) {
  // The search starts after the root's separator at index 6 and creates each ancestor in turn.
  // Failures are ignored, because an existing folder fails too. For "\\?\D:\a\b" it finds the
  // separator at 8 and creates "\\?\D:\a", then the full path.
  for (std::size_t at = path.find(L'\\', kLongPrefixAndDrive + 1); at != std::wstring::npos;
       at = path.find(L'\\', at + 1)) {
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  }
  CreateDirectoryW(path.c_str(), nullptr);
  // Success is judged only by whether the full path ends up as a folder, whether made now or
  // before.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Removes depth-first, because RemoveDirectoryW only removes empty folders. The folder itself
// stays, and a folder that cannot be listed is left as it is.
void RemoveBelow(const std::wstring& longFolder) {
  WIN32_FIND_DATAW entry;
  UniqueFind find(FindFirstFileW(Below(longFolder, L"*").c_str(), &entry));
  if (!find) return;
  do {
    if (IsDots(entry.cFileName)) continue;
    const std::wstring path = Below(longFolder, entry.cFileName);
    // Clears read-only and other attributes first, since DeleteFileW refuses a read-only file.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveBelow(path);
      RemoveDirectoryW(path.c_str());
    } else {
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(find.get(), &entry));
}

}  // namespace

bool MakeFolders(const std::wstring& folder) { return MakeLongFolders(LongForm(folder)); }

bool WriteTestFile(const std::wstring& path, const std::string& bytes) {
  // A trailing "\" asks for a folder, so no file is made.
  if (!path.empty() && path.back() == L'\\') return MakeFolders(path);
  const std::wstring wide = LongForm(path);
  const std::size_t lastSeparator = wide.rfind(L'\\');
  // Parents are made only when the last separator lies past the root's. For "D:\x.txt" the
  // separator sits at index 6, so nothing is made.
  if (lastSeparator > kLongPrefixAndDrive && !MakeLongFolders(wide.substr(0, lastSeparator))) return false;
  // CREATE_ALWAYS truncates an existing file, and share mode 0 keeps other openers out while it is
  // written.
  UniqueFile file(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  // Succeeds only if one WriteFile call wrote every byte.
  return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::optional<std::string> ReadBytes(const std::wstring& path) {
  // Opens with read, write and delete sharing, so the read works while another process holds the
  // file open.
  UniqueFile file(CreateFileW(LongForm(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  return bytes;
}

bool Exists(const std::wstring& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFile(const std::wstring& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

AnsiText IniValue(const std::wstring& file, const char* section, const char* key) {
  // The value may be at most 255 characters plus terminator. Section and key arrive as code page
  // 936 bytes, and the value goes back the same way.
  wchar_t value[256] = L"";
  GetPrivateProfileStringW(WideFrom936(section).c_str(), WideFrom936(key).c_str(), L"(none)", value, 256,
                           file.c_str());
  return Cp936FromWide(value);
}

void EmptyFolder(const std::wstring& folder) { RemoveBelow(LongForm(folder)); }

void RemoveTree(const std::wstring& folder) {
  // Empties the folder first, since RemoveDirectoryW fails on a folder that still holds entries.
  EmptyFolder(folder);
  RemoveDirectoryW(LongForm(folder).c_str());
}

TempFolder::TempFolder(const std::wstring& name) {
  // The process-wide serial keeps names distinct within one run, and the process id separates
  // concurrent runs. A failed CreateDirectoryW is not reported here but shows through Made().
  static int serial = 0;
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  path_ = std::wstring(temp, length) + L"velmora-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(++serial) + L"-" + name;
  CreateDirectoryW(path_.c_str(), nullptr);
}

std::vector<std::wstring> ListedSubfolders(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  UniqueFind find(FindFirstFileW(Below(LongForm(folder), L"*").c_str(), &entry));
  if (!find) return names;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsDots(entry.cFileName)) {
      names.push_back(entry.cFileName);
    }
  } while (FindNextFileW(find.get(), &entry));
  return names;
}

TreeSnapshot SnapshotTree(const std::wstring& folder) {
  TreeSnapshot snapshot;
  const std::wstring base = LongForm(folder);
  // The stack holds relative folder paths ending in "\", with "" for the top. Keys come out as "a"
  // and "a\b.txt", folders included, and the sorted map makes the walk order irrelevant.
  std::vector<std::wstring> pending{L""};
  while (!pending.empty()) {
    const std::wstring relative = pending.back();
    pending.pop_back();
    WIN32_FIND_DATAW entry;
    UniqueFind find(FindFirstFileW(Below(base, relative + L"*").c_str(), &entry));
    if (!find) continue;
    do {
      if (IsDots(entry.cFileName)) continue;
      const std::wstring path = relative + entry.cFileName;
      // Joins the 32-bit halves: high 1 and low 5 give 4294967301.
      const ULONGLONG size = (ULONGLONG{entry.nFileSizeHigh} << 32) | entry.nFileSizeLow;
      const ULONGLONG written =
          (ULONGLONG{entry.ftLastWriteTime.dwHighDateTime} << 32) | entry.ftLastWriteTime.dwLowDateTime;
      snapshot[path] = {size, written};
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) pending.push_back(path + L"\\");
    } while (FindNextFileW(find.get(), &entry));
  }
  return snapshot;
}

TreeContents ContentsOf(const std::wstring& folder) {
  TreeContents contents;
  for (const auto& [path, sizeAndTime] : SnapshotTree(folder)) {
    const std::wstring full = Below(folder, path);
    // A file that cannot be read maps to nullopt just as a folder does.
    contents[path] = IsFolder(full) ? std::nullopt : ReadBytes(full);
  }
  return contents;
}

TreeContents Without(TreeContents contents, const std::vector<AnsiText>& paths) {
  for (const AnsiText& path : paths) {
    const std::wstring entry = WideFrom936(path);
    for (auto it = contents.begin(); it != contents.end();) {
      // Matches the entry itself or any path that continues with "\" after it, so removing "a"
      // drops "a\b" but keeps "ab".
      const bool below = it->first.size() > entry.size() && it->first.compare(0, entry.size(), entry) == 0 &&
                         it->first[entry.size()] == L'\\';
      // erase returns the next iterator, which keeps the loop valid while entries are removed.
      it = it->first == entry || below ? contents.erase(it) : std::next(it);
    }
  }
  return contents;
}

}  // namespace velmora::window_test
