#include "tweaks/cross_and_logs.h"

#include <string>
#include <vector>

#include "core/feedback.h"
#include "core/texts.h"
#include "platform/text_search.h"
#include "platform/wildcard.h"

namespace velmora {
namespace {

constexpr char kLogPattern[] = "*.log";

}  // namespace

void ApplyCrossBoost(App& app) {
  const AnsiText caption = app.controls.Caption(Control::标签3);
  // An empty root would move and purge at the root of the current drive.
  if (caption == NoDriveTip || app.state.installRoot.empty()) return;
  AnsiText& root = app.state.installRoot;
  // Once a purge has given the root its trailing backslash it no longer
  // equals the caption, and the folders stay put until the next drive
  // selection.
  if (caption == root) {
    if (IsDirectory(app.ops, root + "\\Crossbak")) {
      app.ops.MovePath(root + "\\Cross", root + "\\Crossend");
    } else {
      app.ops.MovePath(root + "\\Cross", root + "\\Crossbak");
      CreateDirectoryPath(app.ops, root + "\\Cross");
    }
  }
  DeleteFilesByPattern(app.ops, root, kLogPattern, true);
  ShowStatus(app, StatusColor::kBlue, kCrossDone);
}

void PurgeLogs(App& app) {
  if (app.state.installRoot.empty()) {
    RefuseNoDrive(app);
    app.controls.SetCaption(Control::标签4, "");
    return;
  }
  DeleteFilesByPattern(app.ops, app.state.installRoot, kLogPattern, true);
  ShowStatus(app, StatusColor::kTeal, kLogsPurged);
}

std::int32_t DeleteFilesByPattern(WindowsOps& ops, AnsiText& directory, const AnsiText& pattern, bool recursive,
                                  std::int32_t count) {
  // By character: the second byte of a name ending in "乗" is 0x5C too.
  if (!EndsWithBackslash(directory)) directory += '\\';

  // One listing per folder, matched here against the long name: the
  // platform's wildcard lookup also matches 8.3 short names, so "*.log"
  // would take "settings.logx" (SETTIN~1.LOG) with it.
  std::vector<AnsiText> subfolders;
  if (std::unique_ptr<DirectoryListing> listing = ops.ListDirectory(directory)) {
    DirEntry entry;
    while (listing->Next(entry)) {
      if (entry.isDirectory) {
        // A folder link leads out of the folder being purged, or back into
        // it: the logs there are not this folder's.
        if (recursive && !entry.isFolderLink && !entry.name.empty() && entry.name[0] != '.') {
          subfolders.push_back(entry.name);
        }
      } else if (MatchesWildcard(pattern, entry.name) && Done(ops.DeleteFile(directory + entry.name))) {
        ++count;
      }
    }
  }
  for (const AnsiText& name : subfolders) {
    AnsiText subfolder = directory + name;
    count = DeleteFilesByPattern(ops, subfolder, pattern, true, count);
  }
  return count;
}

bool IsDirectory(WindowsOps& ops, const AnsiText& path) { return ops.IsDirectoryPath(path); }

bool CreateDirectoryPath(WindowsOps& ops, const AnsiText& path) {
  // Fewer than three characters cannot name a folder below a drive.
  if (CharCount(path) >= 3) {
    bool firstBackslash = true;
    for (std::size_t pos = 0; pos < path.size(); pos += CharLength(path, pos)) {
      // Everything before each backslash but the first (the one after the
      // drive) is a folder along the path; the second byte of a character
      // such as "乗" is no backslash. Existing folders fail harmlessly.
      if (path[pos] == '\\' && CharLength(path, pos) == 1) {
        if (!firstBackslash) ops.MakeDirectory(path.substr(0, pos));
        firstBackslash = false;
      }
    }
    ops.MakeDirectory(path);
  }
  return IsDirectory(ops, path);
}

}  // namespace velmora
