#include "tweaks/whole_files.h"

namespace velmora {

AnsiText TemporaryFor(const AnsiText& target) { return target + ".velmora-tmp"; }

BackupResult TakeBackup(WindowsOps& ops, const AnsiText& live, const AnsiText& backup) {
  std::string bytes;
  if (!ops.ReadFileBytes(live, bytes)) return ops.FileExists(live) ? BackupResult::kFailed : BackupResult::kNoSource;
  const AnsiText temporary = TemporaryFor(backup);
  if (ops.WriteFlushedFile(temporary, bytes) && ops.PublishNewFile(temporary, backup)) return BackupResult::kTaken;
  ops.DeleteFile(temporary);
  return BackupResult::kFailed;
}

bool ReplaceLiveFile(WindowsOps& ops, const AnsiText& target, const std::string& bytes) {
  const AnsiText temporary = TemporaryFor(target);
  if (ops.WriteFlushedFile(temporary, bytes) && ops.SwapInFile(temporary, target)) return true;
  ops.DeleteFile(temporary);
  return false;
}

}  // namespace velmora
