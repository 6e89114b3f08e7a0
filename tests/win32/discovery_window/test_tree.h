#pragma once

// Trees of folders and files on the test drives, made with Win32 file calls
// the way an installed game would lie there. Paths are code page 936 bytes;
// every call goes through "\\?\" so paths beyond MAX_PATH can be made too.
#include "platform/win32/windows_include.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/ansi_text.h"

namespace velmora::window_test {

// Makes every missing folder of `folder`.
bool MakeFolders(const AnsiText& folder);
// Writes a file, with its folders. A path ending in "\" makes a folder.
bool MakeEntry(const AnsiText& path, const std::string& content = "test");
std::optional<std::string> ReadWholeFile(const AnsiText& path);
bool EntryExists(const AnsiText& path);
// `folder` with a "\" at its end.
AnsiText WithSeparator(const AnsiText& folder);
// Removes everything below `folder` (a drive root such as "D:\" too).
void EmptyFolder(const AnsiText& folder);

// The names of `folder`'s subfolders in the order Windows lists them, which
// is the order a depth-first search meets them.
std::vector<AnsiText> ListedSubfolders(const AnsiText& folder);

// A drive-like tree of `topFolders` × `subFolders` folders below `root`
// (some with Chinese names, a few holding a system.yaml outside any
// LeagueClient folder), with a game installed in the place a depth-first
// walk in listing order meets last. Returns that game's install root.
AnsiText MakeLargeTree(const AnsiText& root, int topFolders, int subFolders);

// Denies everyone the listing of `folder`; false when the file system keeps
// no such rule (Wine), checked by trying to list it.
bool DenyListing(const AnsiText& folder);
void AllowListing(const AnsiText& folder);

}  // namespace velmora::window_test
