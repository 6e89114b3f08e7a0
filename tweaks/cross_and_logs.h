#pragma once

#include <cstdint>
#include <memory>

#include "core/app.h"
#include "platform/windows_ops.h"
#include "tweaks/held_files.h"

namespace velmora {

// Moves the Cross folder aside and purges the log files. False, having done
// nothing more, when Cross is there and could not be moved (a file in it
// held open, or Crossend there already): its caller tells the user. A
// rename held up by another program is waited for within the click's
// `budget`.
bool ApplyCrossBoost(App& app, HeldFileBudget& budget);
// Deletes every *.log file under the install root.
void PurgeLogs(App& app);

// What a purge is given by its click, shared with every thread that
// deletes: the stop it looks at before each deletion, and the count the
// window shows while it runs.
struct PurgeWatch {
  std::shared_ptr<StopSignal> stop;
  WorkCount* count = nullptr;
};

// Deletes the files of `directory` whose long names match `pattern`, and with
// `recursive` those of every subfolder whose name does not begin with "."
// and that is neither a folder link (a junction or a symbolic link) nor a
// volume mounted there (another disk). `directory` gains a trailing
// backslash in place when it has none. Files that cannot be deleted are
// skipped. Returns `count` plus the number deleted. The folders are walked
// level by level as the drive search walks them, listed ahead on other
// threads; each folder's files are deleted by the thread that listed it,
// once its listing is closed. The purge ends at the watch's stop, looked at
// before each deletion.
std::int32_t DeleteFilesByPattern(WindowsOps& ops, AnsiText& directory, const AnsiText& pattern, bool recursive,
                                  std::int32_t count = 0, const PurgeWatch& watch = {});
// True when the path is a directory.
bool IsDirectory(WindowsOps& ops, const AnsiText& path);
// Creates every missing directory along the path; true when the path is a
// directory afterwards.
bool CreateDirectoryPath(WindowsOps& ops, const AnsiText& path);

}  // namespace velmora
