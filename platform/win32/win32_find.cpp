// The wildcard lookups and directory listings of Win32WindowsOps.
#include <cwchar>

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

class Win32FindState : public FindState {
 public:
  UniqueFind find;
  AnsiText namePattern;  // the pattern's last component
  bool directories = false;
  WIN32_FIND_DATAW data{};
};

// Windows matches the pattern against 8.3 short names as well ("*.log" finds
// "x.logx" through "X~1.LOG"). An entry found only through its short name
// is left out; one whose long name Windows matched by rules of its own (the
// case of letters beyond ASCII) stays.
bool FoundByLongName(const Win32FindState& state) {
  if (IsDots(state.data.cFileName) || state.data.cAlternateFileName[0] == L'\0') return true;
  const AnsiText longName = Cp936FromWide(state.data.cFileName);
  if (MatchesWildcard(state.namePattern, longName)) return true;
  return !MatchesWildcard(state.namePattern, Cp936FromWide(state.data.cAlternateFileName));
}

bool Accepted(const Win32FindState& state) {
  return IsDirectory(state.data) == state.directories && FoundByLongName(state);
}

// Returns the name of the current entry or of the next accepted one; closes
// the search at its end.
AnsiText CurrentOrNextAccepted(FindHandle& handle, Win32FindState& state) {
  while (!Accepted(state)) {
    if (!FindNextFileW(state.find.get(), &state.data)) {
      handle.state.reset();
      return {};
    }
  }
  return Cp936FromWide(state.data.cFileName);
}

class Win32Listing : public DirectoryListing {
 public:
  Win32Listing() : data_{}, pending_(false) {}  // a folder without a single entry
  Win32Listing(UniqueFind find, const WIN32_FIND_DATAW& first) : find_(std::move(find)), data_(first) {}

  bool Next(DirEntry& entry) override {
    for (;;) {
      if (pending_) {
        pending_ = false;
      } else if (!find_ || !FindNextFileW(find_.get(), &data_)) {
        find_.reset();
        return false;
      }
      if (IsDots(data_.cFileName)) continue;
      AssignCp936FromWide(data_.cFileName, std::wcslen(data_.cFileName), entry.name);
      entry.isDirectory = IsDirectory(data_);
      return true;
    }
  }

 private:
  UniqueFind find_;
  WIN32_FIND_DATAW data_;
  bool pending_ = true;  // data_ holds the first entry, not yet handed out
};

}  // namespace

bool Win32WindowsOps::FileExists(const AnsiText& pattern) {
  WIN32_FIND_DATAW data;
  UniqueFind find(FindFirstFileW(WideFrom936(pattern).c_str(), &data));
  return find.valid();
}

AnsiText Win32WindowsOps::FindFirstMatch(FindHandle& handle, const AnsiText& pattern, bool directories) {
  handle.state.reset();
  if (pattern.empty()) return {};
  auto state = std::make_unique<Win32FindState>();
  state->find.reset(FindFirstFileW(WideFrom936(pattern).c_str(), &state->data));
  if (!state->find) return {};
  std::vector<AnsiText> parts = SplitText(pattern, '\\');
  state->namePattern = parts.empty() ? AnsiText() : std::move(parts.back());
  state->directories = directories;
  Win32FindState& current = *state;
  handle.state = std::move(state);
  return CurrentOrNextAccepted(handle, current);
}

AnsiText Win32WindowsOps::FindNextMatch(FindHandle& handle) {
  auto* state = dynamic_cast<Win32FindState*>(handle.state.get());
  if (!state) return {};
  if (!FindNextFileW(state->find.get(), &state->data)) {
    handle.state.reset();
    return {};
  }
  return CurrentOrNextAccepted(handle, *state);
}

void Win32WindowsOps::EndMatch(FindHandle& handle) { handle.state.reset(); }

std::unique_ptr<DirectoryListing> Win32WindowsOps::ListDirectory(const AnsiText& directory) {
  // One enumeration per folder of a whole-drive search: the basic level
  // skips the short names, the large fetch asks for many entries per call.
  const std::wstring pattern = WideFrom936(directory + "*");
  WIN32_FIND_DATAW first;
  UniqueFind find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &first, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH));
  if (!find) {
    // Only the root of an empty drive lists nothing at all, not even ".".
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::make_unique<Win32Listing>();
    return nullptr;
  }
  return std::make_unique<Win32Listing>(std::move(find), first);
}

}  // namespace velmora
