#pragma once

#include <cstdint>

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

// What a purge looks at before each deletion: whether its click is to stop,
// and, once it has lasted a moment, its progress in 标签4.
class PurgeWatch {
 public:
  explicit PurgeWatch(App& app);
  PurgeWatch(const PurgeWatch&) = delete;
  PurgeWatch& operator=(const PurgeWatch&) = delete;

  // With the number deleted so far; false once the purge is to stop.
  bool GoOn(std::int32_t deleted);

 private:
  App& app_;
  std::uint32_t looks_ = 0;
  bool started_ = false;
  std::uint32_t start_ = 0;
  std::uint32_t shownAt_ = 0;
  bool showing_ = false;
};

// "正在清除日志，已删 1234 个文件"
AnsiText PurgeProgressText(std::int32_t deleted);

// Deletes the files of `directory` whose long names match `pattern`, and with
// `recursive` those of every subfolder whose name does not begin with "."
// and that is no folder link (a junction or a symbolic link). `directory`
// gains a trailing backslash in place when it has none. Files
// that cannot be deleted are skipped. Returns `count` plus the number deleted.
// With a `watch`, it is asked before each deletion and each subfolder, and
// the purge ends where it says so.
std::int32_t DeleteFilesByPattern(WindowsOps& ops, AnsiText& directory, const AnsiText& pattern, bool recursive,
                                  std::int32_t count = 0, PurgeWatch* watch = nullptr);
// True when the path is a directory.
bool IsDirectory(WindowsOps& ops, const AnsiText& path);
// Creates every missing directory along the path; true when the path is a
// directory afterwards.
bool CreateDirectoryPath(WindowsOps& ops, const AnsiText& path);

}  // namespace velmora
