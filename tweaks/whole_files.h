#pragma once

#include <string>

#include "platform/windows_ops.h"

namespace velmora {

// Files the user could not get back if they were left half-written: the
// one-time backups and the client's live system.yaml. Each is written whole
// under a temporary name beside it, flushed, and only then given its name,
// so that whenever the program or the machine stops, a backup either does not
// exist or holds the whole original, and a live file is the old one or the
// new one.

// The temporary name beside `target`: fixed, so that what an interrupted run
// left there is reused (overwritten) by the next one. No lookup of the target
// itself finds it.
AnsiText TemporaryFor(const AnsiText& target);

enum class BackupResult {
  kTaken,     // `backup` now holds all of `live`
  kNoSource,  // there is no `live` file to keep
  kFailed,    // `live` exists but could not be copied whole: nothing published
};

// Takes the backup of `live` at `backup`, which must not exist yet: the copy
// is published under that name only once it is whole on the disk, and never
// over anything found there meanwhile.
BackupResult TakeBackup(WindowsOps& ops, const AnsiText& live, const AnsiText& backup);

// Replaces the live file `target` (or creates it) with `bytes` in one step;
// false, with `target` as it was, when it is read-only, held open, or the
// bytes cannot be written whole.
bool ReplaceLiveFile(WindowsOps& ops, const AnsiText& target, const std::string& bytes);

}  // namespace velmora
