/*
 * Writes a file whole through a fixed temporary beside it, then gives it its name: PublishNewFile
 * for backups, SwapInFile for live files. On either step's failure the temporary is deleted. Every
 * step goes through RetryWhileHeld, so all share the click's budget.
 */
#include "tweaks/whole_files.h"

namespace velmora {
namespace {

// Writes the temporary afresh. What an interrupted run left under its name
// may carry the hidden and system attributes SwapInFile gives a temporary
// before its rename, for which Windows refuses to create the file anew.
bool WriteTemporary(App& app, HeldFileBudget& budget, const AnsiText& temporary, const std::string& bytes) {
  // Its result is unchecked; a leftover temporary with cleared attributes can be overwritten.
  app.ops.ClearFileAttributes(temporary);
  return Done(RetryWhileHeld(app, budget, [&] { return app.ops.WriteFlushedFile(temporary, bytes); }));
}

void RemoveTemporary(App& app, HeldFileBudget& budget, const AnsiText& temporary) {
  // Its result is ignored: a temporary left behind is cleared and reused next time under the same
  // name.
  RetryWhileHeld(app, budget, [&] { return app.ops.DeleteFile(temporary); });
}

}  // namespace

AnsiText TemporaryFor(const AnsiText& target) { return target + ".velmora-tmp"; }

bool ReadWholeFile(App& app, HeldFileBudget& budget, const AnsiText& path, std::string& bytes) {
  return Done(RetryWhileHeld(app, budget, [&] { return app.ops.ReadFileBytes(path, bytes); }));
}

BackupResult TakeBackup(App& app, HeldFileBudget& budget, const AnsiText& live, const AnsiText& backup) {
  std::string bytes;
  if (!ReadWholeFile(app, budget, live, bytes)) {
    // A live file that exists but cannot be read fails; a missing one gives kNoSource, which
    // BackedUp accepts.
    return app.ops.FileExists(live) ? BackupResult::kFailed : BackupResult::kNoSource;
  }
  const AnsiText temporary = TemporaryFor(backup);
  if (WriteTemporary(app, budget, temporary, bytes) &&
      Done(RetryWhileHeld(app, budget, [&] { return app.ops.PublishNewFile(temporary, backup); }))) {
    return BackupResult::kTaken;
  }
  RemoveTemporary(app, budget, temporary);
  return BackupResult::kFailed;
}

bool BackedUp(App& app, HeldFileBudget& budget, const AnsiText& live, const AnsiText& backup) {
  // An existing backup is never reread or rewritten, so the first copy of the client's file stays.
  return IsExistingFile(app.ops, backup) || TakeBackup(app, budget, live, backup) != BackupResult::kFailed;
}

bool ReplaceLiveFile(App& app, HeldFileBudget& budget, const AnsiText& target, const std::string& bytes) {
  const AnsiText temporary = TemporaryFor(target);
  if (WriteTemporary(app, budget, temporary, bytes) &&
      Done(RetryWhileHeld(app, budget, [&] { return app.ops.SwapInFile(temporary, target); }))) {
    return true;
  }
  RemoveTemporary(app, budget, temporary);
  return false;
}

}  // namespace velmora
