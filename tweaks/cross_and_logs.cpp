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
constexpr ColorRef kBlack = 0x000000;

// A purge that lasts shows its count after this long, then this often.
constexpr std::uint32_t kProgressAfterMs = 300;
constexpr std::uint32_t kProgressIntervalMs = 250;
// The clock is read once every so many looks: a tenth of a second either
// way does not matter to the line, and a short purge never reads it.
constexpr std::uint32_t kLooksPerClockRead = 32;

// Deletes the root's logs; false when the click was stopped meanwhile.
bool PurgeUnderRoot(App& app) {
  PurgeWatch watch(app);
  DeleteFilesByPattern(app.ops, app.state.installRoot, kLogPattern, true, 0, &watch);
  return !app.Stopped();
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

AnsiText PurgeProgressText(std::int32_t deleted) {
  return kPurgeProgressHead + std::to_string(deleted) + kPurgeProgressTail;
}

PurgeWatch::PurgeWatch(App& app) : app_(app) {}

bool PurgeWatch::GoOn(std::int32_t deleted) {
  if (app_.Stopped()) return false;
  if (++looks_ % kLooksPerClockRead != 0) return true;
  const std::uint32_t now = app_.ops.TickCount();
  if (!started_) {
    // Counted from the first read: the looks before it took next to no time.
    started_ = true;
    start_ = now;
    return true;
  }
  if (showing_ ? now - shownAt_ < kProgressIntervalMs : now - start_ < kProgressAfterMs) return true;
  // In black, as the search's progress: the final text brings the colour.
  if (!showing_) app_.controls.SetTextColor(Control::标签4, kBlack);
  showing_ = true;
  shownAt_ = now;
  app_.controls.SetCaption(Control::标签4, PurgeProgressText(deleted));
  return true;
}

std::int32_t DeleteFilesByPattern(WindowsOps& ops, AnsiText& directory, const AnsiText& pattern, bool recursive,
                                  std::int32_t count, PurgeWatch* watch) {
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
      } else if (MatchesWildcard(pattern, entry.name)) {
        if (watch != nullptr && !watch->GoOn(count)) return count;
        if (Done(ops.DeleteFile(directory + entry.name))) ++count;
      }
    }
  }
  for (const AnsiText& name : subfolders) {
    if (watch != nullptr && !watch->GoOn(count)) return count;
    AnsiText subfolder = directory + name;
    count = DeleteFilesByPattern(ops, subfolder, pattern, true, count, watch);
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
