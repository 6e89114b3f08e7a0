#include "tweaks/whole_files.h"

#include "tweaks/held_files.h"

namespace velmora {
namespace {

// Writes the temporary afresh. What an interrupted run left under its name
// may carry the hidden and system attributes SwapInFile gives a temporary
// before its rename, for which Windows refuses to create the file anew.
bool WriteTemporary(App& app, const AnsiText& temporary, const std::string& bytes) {
  app.ops.ClearFileAttributes(temporary);
  return Done(RetryWhileHeld(app, [&] { return app.ops.WriteFlushedFile(temporary, bytes); }));
}

void RemoveTemporary(App& app, const AnsiText& temporary) {
  RetryWhileHeld(app, [&] { return app.ops.DeleteFile(temporary); });
}

}  // namespace

AnsiText TemporaryFor(const AnsiText& target) { return target + ".velmora-tmp"; }

bool ReadWholeFile(App& app, const AnsiText& path, std::string& bytes) {
  return Done(RetryWhileHeld(app, [&] { return app.ops.ReadFileBytes(path, bytes); }));
}

bool BackupFileExists(WindowsOps& ops, const AnsiText& path) {
  return ops.FileExists(path) && !ops.IsDirectoryPath(path);
}

BackupResult TakeBackup(App& app, const AnsiText& live, const AnsiText& backup) {
  std::string bytes;
  if (!ReadWholeFile(app, live, bytes)) {
    return app.ops.FileExists(live) ? BackupResult::kFailed : BackupResult::kNoSource;
  }
  const AnsiText temporary = TemporaryFor(backup);
  if (WriteTemporary(app, temporary, bytes) &&
      Done(RetryWhileHeld(app, [&] { return app.ops.PublishNewFile(temporary, backup); }))) {
    return BackupResult::kTaken;
  }
  RemoveTemporary(app, temporary);
  return BackupResult::kFailed;
}

bool BackedUp(App& app, const AnsiText& live, const AnsiText& backup) {
  return BackupFileExists(app.ops, backup) || TakeBackup(app, live, backup) != BackupResult::kFailed;
}

bool ReplaceLiveFile(App& app, const AnsiText& target, const std::string& bytes) {
  const AnsiText temporary = TemporaryFor(target);
  if (WriteTemporary(app, temporary, bytes) &&
      Done(RetryWhileHeld(app, [&] { return app.ops.SwapInFile(temporary, target); }))) {
    return true;
  }
  RemoveTemporary(app, temporary);
  return false;
}

}  // namespace velmora
