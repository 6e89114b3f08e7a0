#pragma once

#include <cstdint>

#include "core/app.h"
#include "platform/windows_ops.h"

namespace velmora {

// Moves the Cross folder aside and purges the log files.
void ApplyCrossBoost(App& app);
// Deletes every *.log file under the install root.
void PurgeLogs(App& app);

// Deletes the files of `directory` whose long names match `pattern`, and with
// `recursive` those of every subfolder whose name does not begin with "."
// and that is no folder link (a junction or a symbolic link). `directory`
// gains a trailing backslash in place when it has none. Files
// that cannot be deleted are skipped. Returns `count` plus the number deleted.
std::int32_t DeleteFilesByPattern(WindowsOps& ops, AnsiText& directory, const AnsiText& pattern, bool recursive,
                                  std::int32_t count = 0);
// True when the path is a directory.
bool IsDirectory(WindowsOps& ops, const AnsiText& path);
// Creates every missing directory along the path; true when the path is a
// directory afterwards.
bool CreateDirectoryPath(WindowsOps& ops, const AnsiText& path);

}  // namespace velmora
