/*
 * Builds and inspects folder trees for tests, taking paths as code-page-936 AnsiText and handing
 * each to the wide file APIs as a "\\?\" long path. MakeLargeTree fills a root with numbered
 * folders and decoy settings files. It then places one install folder below the last-listed
 * subfolders and returns that path. DenyListing and AllowListing switch a folder's own ACL between
 * denying listing to everyone and inheriting from its parent. EmptyFolder removes everything below
 * a folder but keeps the folder itself.
 */
#include "tests/win32/discovery_window/test_tree.h"

#include <aclapi.h>

#include <cstdio>

#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"

namespace velmora::window_test {
namespace {

// Wide, without a trailing "\" (but for a drive root), with "\\?\" in front.
// Converted before looking at separators: the second byte of "乗" is a "\".
std::wstring LongForm(const AnsiText& path) {
  std::wstring wide = WideFrom936(path);
  while (wide.size() > 3 && wide.back() == L'\\') wide.pop_back();
  return L"\\\\?\\" + wide;
}

// `name` in `folder`, in the long form.
std::wstring LongChild(const AnsiText& folder, const wchar_t* name) {
  const std::wstring base = LongForm(folder);
  // Only a drive root such as "\\?\D:\" still ends in a separator, so this never doubles it.
  return base + (base.back() == L'\\' ? L"" : L"\\") + name;
}

// "\\?\D:\" is the shortest folder there is.
constexpr std::size_t kLongPrefixAndDrive = 6;

bool MakeLongFolders(const std::wstring& path) {
  // Searching from index 7 skips the separator after the drive. For "\\?\D:\a\b" this creates
  // "\\?\D:\a", then the full path.
  for (std::size_t at = path.find(L'\\', kLongPrefixAndDrive + 1); at != std::wstring::npos;
       at = path.find(L'\\', at + 1)) {
    // Failures are ignored here, since folders that already exist also fail; the attribute check
    // below decides the result.
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  }
  CreateDirectoryW(path.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // True when the folder already existed; false when a file holds that name.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsDots(const wchar_t* name) { return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0; }

void RemoveBelow(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  const std::wstring base = folder.back() == L'\\' ? folder : folder + L"\\";
  UniqueFind find(FindFirstFileW((base + L"*").c_str(), &entry));
  if (!find) return;
  do {
    if (IsDots(entry.cFileName)) continue;
    const std::wstring path = base + entry.cFileName;
    // Clears read-only so that the delete that follows can succeed.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Contents go first, because RemoveDirectoryW needs an empty folder.
      RemoveBelow(path);
      RemoveDirectoryW(path.c_str());
    } else {
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(find.get(), &entry));
}

AnsiText Numbered(const char* head, int number) {
  char digits[16];
  // For example, 7 gives "007", and 1234 stays "1234".
  std::snprintf(digits, sizeof(digits), "%03d", number);
  return AnsiText(head) + digits;
}

// Sets `folder`'s own access rules to `entry` alone, shutting out what it
// would inherit; with no entry, it inherits its parent's rules again.
bool SetOwnAccess(const AnsiText& folder, const EXPLICIT_ACCESSW* entry) {
  PACL newAcl = nullptr;
  // The entry count follows `entry`, so null builds an ACL with no entries of its own.
  if (SetEntriesInAclW(entry != nullptr ? 1 : 0, const_cast<EXPLICIT_ACCESSW*>(entry), nullptr, &newAcl) !=
      ERROR_SUCCESS) {
    return false;
  }
  // Takes ownership of the ACL that SetEntriesInAclW allocated.
  UniqueLocal acl(newAcl);
  std::wstring path = LongForm(folder);
  const SECURITY_INFORMATION what =
      DACL_SECURITY_INFORMATION |
      (entry != nullptr ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
  // path.data() is passed because the call takes a non-const wide string.
  return SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, what, nullptr, nullptr, newAcl, nullptr) ==
         ERROR_SUCCESS;
}

}  // namespace

bool MakeFolders(const AnsiText& folder) { return MakeLongFolders(LongForm(folder)); }

bool MakeEntry(const AnsiText& path, const std::string& content) {
  const std::wstring asGiven = WideFrom936(path);
  // A trailing separator in the path as given means a folder; it is checked before LongForm strips
  // it.
  if (!asGiven.empty() && asGiven.back() == L'\\') return MakeFolders(path);
  const std::wstring wide = LongForm(path);
  const std::size_t lastSeparator = wide.rfind(L'\\');
  // Parents are made only past the drive: for "D:\x.txt" the last separator sits at 6, so none are
  // made.
  if (lastSeparator > kLongPrefixAndDrive && !MakeLongFolders(wide.substr(0, lastSeparator))) return false;
  UniqueFile file(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  // Empty content writes zero bytes and still counts as success.
  return WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
         written == content.size();
}

std::optional<std::string> ReadWholeFile(const AnsiText& path) {
  UniqueFile file(CreateFileW(LongForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr));
  if (!file) return std::nullopt;
  std::string content;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) content.append(buffer, read);
  return content;
}

// True for files and folders alike.
bool EntryExists(const AnsiText& path) { return GetFileAttributesW(LongForm(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void EmptyFolder(const AnsiText& folder) { RemoveBelow(LongForm(folder)); }

std::vector<AnsiText> ListedSubfolders(const AnsiText& folder) {
  std::vector<AnsiText> names;
  WIN32_FIND_DATAW entry;
  UniqueFind find(FindFirstFileW(LongChild(folder, L"*").c_str(), &entry));
  if (!find) return names;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsDots(entry.cFileName)) {
      names.push_back(Cp936FromWide(entry.cFileName));
    }
  } while (FindNextFileW(find.get(), &entry));
  // Names come back in code page 936, in the order FindNextFileW gave them.
  return names;
}

AnsiText MakeLargeTree(const AnsiText& root, int topFolders, int subFolders) {
  const AnsiText base = WithSeparator(root);
  for (int top = 0; top < topFolders; ++top) {
    // Tops 0, 3, 6, … get the first prefix; the rest get "Folder".
    const AnsiText topFolder = base + Numbered(top % 3 == 0 ? "程序" : "Folder", top);
    for (int sub = 0; sub < subFolders; ++sub) {
      MakeEntry(topFolder + "\\" + Numbered(sub % 4 == 0 ? "数据" : "data", sub) + "\\readme.txt");
    }
    // Client settings of other programs: matches, but no game.
    if (top % 10 == 5) MakeEntry(topFolder + "\\MyLeagueClient\\system.yaml");
  }
  // Placed once the rest exists, so the listing order it is placed by holds.
  AnsiText last = base;
  // Descends two levels, each time into the last listed subfolder; if a level has none, such as
  // when topFolders is 0, it returns empty.
  for (int level = 0; level < 2; ++level) {
    const std::vector<AnsiText> subfolders = ListedSubfolders(last);
    if (subfolders.empty()) return {};
    last = WithSeparator(last) + subfolders.back();
  }
  // The install root ends up three levels below `root`.
  const AnsiText installRoot = last + "\\英雄联盟";
  MakeEntry(installRoot + "\\LeagueClient\\system.yaml", "client settings");
  return installRoot;
}

AnsiText WithSeparator(const AnsiText& folder) {
  const std::wstring wide = WideFrom936(folder);
  // Tested on the wide form, for the same reason as LongForm.
  return !wide.empty() && wide.back() == L'\\' ? folder : folder + "\\";
}

bool DenyListing(const AnsiText& folder) {
  EXPLICIT_ACCESSW deny{};
  deny.grfAccessPermissions = FILE_LIST_DIRECTORY | FILE_TRAVERSE;
  deny.grfAccessMode = DENY_ACCESS;
  // Applies to this folder alone; its contents keep their own rules.
  deny.grfInheritance = NO_INHERITANCE;
  deny.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
  deny.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  deny.Trustee.ptstrName = const_cast<wchar_t*>(L"EVERYONE");
  if (!SetOwnAccess(folder, &deny)) return false;
  WIN32_FIND_DATAW entry;
  UniqueFind find(FindFirstFileW(LongChild(folder, L"*").c_str(), &entry));
  // Succeeds only if listing the folder now fails from this process.
  return !find;
}

// The result is ignored.
void AllowListing(const AnsiText& folder) { SetOwnAccess(folder, nullptr); }

}  // namespace velmora::window_test
