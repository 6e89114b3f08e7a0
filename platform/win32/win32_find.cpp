// The wildcard lookups and directory listings of Win32WindowsOps.
#include <cwchar>

#include "platform/folder_links.h"
#include "platform/text_search.h"
#include "platform/wildcard.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows_ops.h"
#include "platform/win32/windows_include.h"

namespace velmora {
namespace {

bool IsDots(const wchar_t* name) { return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0; }

bool IsDirectory(const WIN32_FIND_DATAW& data) { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Whether the listed folder `data` of `directory` (ending in "\") only leads
// to another folder, or is a volume mounted there. The listing reports a
// reparse point's tag in dwReserved0. Only a mounted volume has a volume
// name.
void ClassifyFolder(const WIN32_FIND_DATAW& data, const std::wstring& directory, DirEntry& entry) {
  entry.isFolderLink = false;
  entry.isMountedVolume = false;
  if (!entry.isDirectory || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return;
  entry.isFolderLink = IsFolderLink(data.dwReserved0, [&] {
    const std::wstring folder = directory + data.cFileName + L"\\";
    wchar_t volumeName[64];
    return entry.isMountedVolume = GetVolumeNameForVolumeMountPointW(folder.c_str(), volumeName, 64) != 0;
  });
}

wchar_t UpperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// Whether `name` may match one of `patterns`, told without converting it.
// Up to a pattern's first wildcard or non-ASCII byte, a name that matches
// holds the same ASCII characters in any letter case; from there on the
// matcher decides, once the name has been converted. So system.yaml turns
// away almost every other name at its first character.
bool MayMatch(const std::vector<AnsiText>& patterns, const wchar_t* name) {
  for (const AnsiText& pattern : patterns) {
    std::size_t i = 0;
    for (; i < pattern.size(); ++i) {
      const auto byte = static_cast<unsigned char>(pattern[i]);
      if (byte >= 0x80 || byte == '*' || byte == '?') return true;
      if (name[i] == L'\0' || UpperAscii(name[i]) != UpperAscii(byte)) break;
    }
    if (i == pattern.size() && name[i] == L'\0') return true;
  }
  return false;
}

class Win32Listing : public DirectoryListing {
 public:
  Win32Listing() : data_{}, pending_(false) {}  // a folder without a single entry
  Win32Listing(UniqueFind find, const WIN32_FIND_DATAW& first, std::wstring directory)
      : find_(std::move(find)), data_(first), directory_(std::move(directory)) {}

  bool Next(DirEntry& entry) override {
    while (Advance()) {
      // A name with no code page 936 form is passed over, as an unreadable
      // folder is: any text for it would name another file, or none.
      if (!AssignCp936FromWide(data_.cFileName, std::wcslen(data_.cFileName), entry.name)) continue;
      entry.isDirectory = IsDirectory(data_);
      ClassifyFolder(data_, directory_, entry);
      return true;
    }
    return false;
  }

  // A whole drive holds many times more files than folders, and only the
  // folders and the matches need their names in code page 936.
  bool NextFolderOrMatch(const std::vector<AnsiText>& patterns, DirEntry& entry) override {
    while (Advance()) {
      entry.isDirectory = IsDirectory(data_);
      if (!entry.isDirectory && !MayMatch(patterns, data_.cFileName)) continue;
      // Passed over without a code page 936 form, as in Next.
      if (!AssignCp936FromWide(data_.cFileName, std::wcslen(data_.cFileName), entry.name)) continue;
      ClassifyFolder(data_, directory_, entry);
      if (entry.isDirectory || MatchesAnyPattern(patterns, entry.name)) return true;
    }
    return false;
  }

 private:
  // Moves data_ to the next entry other than "." and ".."; false at the end.
  bool Advance() {
    for (;;) {
      if (pending_) {
        pending_ = false;
      } else if (!find_ || !FindNextFileW(find_.get(), &data_)) {
        find_.reset();
        return false;
      }
      if (!IsDots(data_.cFileName)) return true;
    }
  }

  UniqueFind find_;
  WIN32_FIND_DATAW data_;
  std::wstring directory_;  // ending in "\"
  bool pending_ = true;     // data_ holds the first entry, not yet handed out
};

}  // namespace

bool Win32WindowsOps::FileExists(const AnsiText& pattern) {
  WIN32_FIND_DATAW data;
  UniqueFind find(FindFirstFileW(WideFrom936(pattern).c_str(), &data));
  return find.valid();
}

std::unique_ptr<DirectoryListing> Win32WindowsOps::ListDirectory(const AnsiText& directory) {
  // One enumeration per folder of a whole-drive search: the basic level
  // skips the short names, the large fetch asks for many entries per call.
  std::wstring folder = WideFrom936(directory);
  const std::wstring pattern = folder + L"*";
  WIN32_FIND_DATAW first;
  UniqueFind find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &first, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH));
  if (!find) {
    // Only the root of an empty drive lists nothing at all, not even ".".
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::make_unique<Win32Listing>();
    return nullptr;
  }
  return std::make_unique<Win32Listing>(std::move(find), first, std::move(folder));
}

}  // namespace velmora
