#include "tweaks/cross_and_logs.h"

#include <string>
#include <vector>

#include "core/feedback.h"
#include "core/texts.h"
#include "platform/text_search.h"
#include "core/folder_walk.h"
#include "platform/wildcard.h"

namespace velmora {
namespace {

constexpr char kLogPattern[] = "*.log";

// Deletes the root's logs; false when the click was stopped meanwhile.
bool PurgeUnderRoot(App& app) {
  if (app.count != nullptr) app.count->Begin();
  DeleteFilesByPattern(app.ops, app.state.installRoot, kLogPattern, true, 0, {app.stop, app.count});
  if (app.count != nullptr) app.count->End();
  return !app.Stopped();
}

// The purge's rule for one folder: its subfolders to walk (not those whose
// names begin with ".", no folder link, no volume mounted there), and its
// files matching `pattern` by their long names, deleted once the listing is
// closed. The platform's wildcard lookup also matches 8.3 short names, so
// "*.log" would take "settings.logx" (SETTIN~1.LOG) with it.
void ListAndDelete(WindowsOps& ops, const AnsiText& folder, const AnsiText& pattern, bool recursive,
                   const PurgeWatch& watch, FolderListing& out) {
  std::vector<AnsiText> matches;
  if (std::unique_ptr<DirectoryListing> listing = ops.ListDirectory(folder)) {
    out.listed = true;
    DirEntry entry;
    while (listing->Next(entry)) {
      if (entry.isDirectory) {
        // A link leads out of the folder being purged, or back into it, and
        // a mounted volume is another disk: the logs there are not this
        // folder's.
        if (recursive && !entry.isFolderLink && !entry.isMountedVolume && !entry.name.empty() &&
            entry.name[0] != '.') {
          out.folders += entry.name;
          out.folders += '\0';
        }
      } else if (MatchesWildcard(pattern, entry.name)) {
        matches.push_back(std::move(entry.name));
      }
    }
  }
  for (const AnsiText& name : matches) {
    if (Raised(watch.stop)) return;
    if (Done(ops.DeleteFile(folder + name))) {
      ++out.deleted;
      if (watch.count != nullptr) watch.count->Add(1);
    }
  }
}

}  // namespace

bool ApplyCrossBoost(App& app, HeldFileBudget& budget) {
  const AnsiText caption = app.controls.Caption(Control::标签3);
  // An empty root would move and purge at the root of the current drive.
  if (caption == NoDriveTip || app.state.installRoot.empty()) return true;
  AnsiText& root = app.state.installRoot;
  // Once a purge has given the root its trailing backslash it no longer
  // equals the caption, and the folders stay put until the next drive
  // selection.
  if (caption == root) {
    // The rename and the new empty Cross are one unit: a closing window
    // stops the work before it, never between.
    if (app.Stopped()) return true;
    const AnsiText cross = root + "\\Cross";
    const bool backupThere = IsDirectory(app.ops, root + "\\Crossbak");
    const AnsiText aside = root + (backupThere ? "\\Crossend" : "\\Crossbak");
    // Windows refuses to rename a folder with a file open inside (access
    // denied, refused at once); a scanner holding the folder itself is
    // waited for.
    const FileResult moved = RetryWhileHeld(app, budget, [&] { return app.ops.MovePath(cross, aside); });
    if (!Done(moved) && app.ops.FileExists(cross)) return false;
    if (!backupThere) CreateDirectoryPath(app.ops, cross);
  }
  if (!PurgeUnderRoot(app)) return true;
  ShowStatus(app, StatusColor::kBlue, kCrossDone);
  return true;
}

void PurgeLogs(App& app) {
  if (app.state.installRoot.empty()) {
    RefuseNoDrive(app);
    app.controls.SetCaption(Control::标签4, "");
    return;
  }
  if (!PurgeUnderRoot(app)) return;
  ShowStatus(app, StatusColor::kTeal, kLogsPurged);
}

std::int32_t DeleteFilesByPattern(WindowsOps& ops, AnsiText& directory, const AnsiText& pattern, bool recursive,
                                  std::int32_t count, const PurgeWatch& watch) {
  // By character: the second byte of a name ending in "乗" is 0x5C too.
  if (!EndsWithBackslash(directory)) directory += '\\';
  if (Raised(watch.stop)) return count;
  // Listers that delete change files: closing the program waits for them
  // as for a click's worker.
  const ListingThreads threads =
      recursive ? WalkListingThreads(ops, directory, watch.stop, ThreadJob::kClick) : ListingThreads{};
  FolderWalk walk(
      ops,
      [&ops, pattern, recursive, watch](const AnsiText& folder, FolderListing& out) {
        ListAndDelete(ops, folder, pattern, recursive, watch, out);
      },
      threads);
  AnsiText folder = directory;
  for (const FolderListing* listing = &walk.ListHere(folder); listing != nullptr; listing = walk.Next(folder)) {
    count += listing->deleted;
    walk.Queue(folder, *listing);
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
