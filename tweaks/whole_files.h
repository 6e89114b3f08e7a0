#pragma once

#include <string>

#include "core/app.h"
#include "tweaks/held_files.h"

namespace velmora {

// Files the user could not get back if they were left half-written: the
// one-time backups and the client's live system.yaml. Each is written whole
// under a temporary name beside it, flushed, and only then given its name by
// a rename. On NTFS a rename within one volume is one step: the old name or
// the new one, never something in between. But Windows does not write it to
// the disk before returning (MOVEFILE_WRITE_THROUGH waits only for moves done
// as a copy and a delete): NTFS records it in its journal, which reaches the
// disk a moment later, renames in the order they were made. So a power cut
// may undo the last renames, never tear what they name, and never keep a
// live file's change without the backup's rename made before it. Whenever
// the program stops, and on NTFS whenever the machine does, a backup either
// does not exist or holds the whole original, and a live file is the old one
// or the new one. FAT and exFAT keep no journal: a power cut during a
// replacing rename there may leave neither name.
//
// Every read, write, rename and deletion here waits briefly for a file
// another program holds, within the click's budget (RetryWhileHeld).

// The temporary name beside `target`: fixed, so that what an interrupted run
// left there is reused (cleared and overwritten) by the next one. No lookup
// of the target itself finds it.
AnsiText TemporaryFor(const AnsiText& target);

// Reads the whole file, waiting briefly while another program holds it.
bool ReadWholeFile(App& app, HeldFileBudget& budget, const AnsiText& path, std::string& bytes);

enum class BackupResult {
  kTaken,     // `backup` now holds all of `live`
  kNoSource,  // there is no `live` file to keep
  kFailed,    // `live` exists but could not be copied whole: nothing published
};

// Takes the backup of `live` at `backup`, which must not exist yet: the copy
// is published under that name only once it is whole on the disk, and never
// over anything found there meanwhile.
BackupResult TakeBackup(App& app, HeldFileBudget& budget, const AnsiText& live, const AnsiText& backup);

// Whether `live` may now change: its backup file was there already (a
// file: a folder of that name keeps nothing) or has just been taken whole,
// or there is no `live` to lose.
bool BackedUp(App& app, HeldFileBudget& budget, const AnsiText& live, const AnsiText& backup);

// Replaces the live file `target` (or creates it) with `bytes` in one step;
// false, with `target` as it was, when it is read-only, held open, or the
// bytes cannot be written whole.
bool ReplaceLiveFile(App& app, HeldFileBudget& budget, const AnsiText& target, const std::string& bytes);

}  // namespace velmora
