#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/program_threads.h"
#include "platform/wildcard.h"

namespace velmora {

// One entry of a directory listing.
struct DirEntry {
  AnsiText name;  // long name, with the letter case it has on disk
  bool isDirectory = false;
  // A folder that only leads to another one: a junction or a symbolic link
  // (a reparse point of the name-surrogate kind, or one reported without a
  // tag, as Wine reports a Unix link). A volume mounted in a folder is a
  // folder of its own, and so are reparse folders that are no name
  // surrogates (cloud placeholders, deduplicated folders).
  bool isFolderLink = false;
  // A volume mounted in this folder: another disk, a folder of its own that
  // a search walks but a purge of the folder above leaves alone.
  bool isMountedVolume = false;
};

// Whether `name` matches one of `patterns` (MatchesWildcard).
inline bool MatchesAnyPattern(const std::vector<AnsiText>& patterns, const AnsiText& name) {
  for (const AnsiText& pattern : patterns) {
    if (MatchesWildcard(pattern, name)) return true;
  }
  return false;
}

// An open listing of one directory. "." and ".." are left out.
class DirectoryListing {
 public:
  virtual ~DirectoryListing() = default;
  // Fills `entry` with the next entry; false at the end.
  virtual bool Next(DirEntry& entry) = 0;
  // The same, passing over every file whose name matches none of
  // `patterns`; with no patterns, folders only. A listing that converts
  // names may leave the names it passes over unconverted.
  virtual bool NextFolderOrMatch(const std::vector<AnsiText>& patterns, DirEntry& entry) {
    while (Next(entry)) {
      if (entry.isDirectory || MatchesAnyPattern(patterns, entry.name)) return true;
    }
    return false;
  }
};

enum class DriveKind { kRemovable, kFixed, kRemote, kCdRom, kRamDisk, kOther };

struct DriveInfo {
  char letter = 'C';  // upper case
  DriveKind kind = DriveKind::kFixed;
  AnsiText volumeLabel;
};

struct ProcessEntry {
  std::uint32_t processId = 0;
  AnsiText exeFile;
};

// Raised by a worker thread; the window's thread waits for it along with
// its messages. Raising it again before the wait has seen it changes
// nothing. Whoever holds it keeps it alive, so a worker that outlives the
// search that started it still raises something that exists.
class WakeSignal {
 public:
  virtual ~WakeSignal() = default;
  virtual void Raise() = 0;
};

// Windows' ACCESS_MODE values used by the program.
enum class AccessMode : std::uint32_t { kGrant = 1, kSet = 2, kDeny = 3, kRevoke = 4 };
// Inheritance flag of an access entry: SUB_CONTAINERS_AND_OBJECTS_INHERIT.
constexpr std::uint32_t kSubContainersAndObjectsInherit = 3;
constexpr std::uint32_t kGenericExecute = 0x20000000;

// One explicit access entry, as BuildExplicitAccessWithName fills it.
struct ExplicitAccess {
  AnsiText trustee;
  std::uint32_t rights = 0;
  AccessMode mode = AccessMode::kSet;
  std::uint32_t inheritance = 0;
  bool operator==(const ExplicitAccess& o) const {
    return trustee == o.trustee && rights == o.rights && mode == o.mode && inheritance == o.inheritance;
  }
};

// What one file operation did. kHeld: it failed only because another
// program holds a file open (a sharing or lock violation, or access denied
// to a file that exists and is neither read-only nor a folder, or to a name
// whose deletion is still pending). Virus scanners and search indexers open
// a file the moment it is written or renamed and let go of it a moment
// later, so such a failure is worth trying again. kRefused: any other
// failure, which waiting does not mend.
enum class FileResult { kDone, kHeld, kRefused };

inline bool Done(FileResult result) { return result == FileResult::kDone; }

// Every Windows operation the program uses. The Win32 implementation calls
// the wide functions and converts texts through code page 936 both ways; the
// stand-in in tests/support keeps a small Windows-like world in memory.
class WindowsOps {
 public:
  virtual ~WindowsOps() = default;

  // Files. Paths are code page 936 texts.
  //
  // What reaches the disk when: WriteFlushedFile's bytes are on the disk
  // when it returns. On NTFS a rename within one volume (PublishNewFile,
  // SwapInFile) is one step that leaves the old name or the new one, never
  // something in between; but Windows writes it to the disk only when the
  // file system's journal is next written (MOVEFILE_WRITE_THROUGH waits only
  // for moves it has to do as a copy and a delete, across volumes). A power
  // cut soon after may undo a rename that had returned: the old file is then
  // still there under its name, whole. FAT and exFAT keep no journal and
  // promise neither.
  //
  // True when the platform's wildcard lookup finds any entry (directories too).
  virtual bool FileExists(const AnsiText& pattern) = 0;
  // Each of the file operations below (ReadFileBytes to WriteIniValue) says
  // what it did (FileResult): whether a failure came from a hold is known
  // only to the call that met it.
  //
  // Reads the whole file; fails when it cannot be opened for reading
  // (missing, a folder, or held open by another program that shares no
  // reading).
  virtual FileResult ReadFileBytes(const AnsiText& path, std::string& bytes) = 0;
  // Creates or truncates the file (no sharing), writes exactly `bytes` and
  // flushes them to the disk before returning: a file that is to be renamed
  // into place. On a failed write or flush nothing of it is left behind.
  // Windows' CREATE_ALWAYS refuses an existing file that is read-only,
  // hidden or system (Wine writes over a hidden one): ClearFileAttributes
  // first.
  virtual FileResult WriteFlushedFile(const AnsiText& path, const std::string& bytes) = 0;
  // Takes the read-only, hidden and system attributes (and every other but
  // the plain file's) off a file; refused when there is no such file. A
  // program holding the file open does not stop it.
  virtual FileResult ClearFileAttributes(const AnsiText& path) = 0;
  // Gives the file `from` the name `to` in one step; never replaces: refused
  // when `to` exists (a file or a folder, held open or not), so a name once
  // published keeps what it got first.
  virtual FileResult PublishNewFile(const AnsiText& from, const AnsiText& to) = 0;
  // Puts the file `from` in place of the file `to` in one step: `to` then
  // holds either its old bytes or all of `from`'s, whatever happens
  // meanwhile. `to` may be missing. Fails on a `to` that is read-only or a
  // folder (refused) or held open by another program (held), and then
  // changes neither.
  // `to`'s attributes and, where Windows allows, its access entries carry
  // over: `from` gets them first, then takes the name.
  virtual FileResult SwapInFile(const AnsiText& from, const AnsiText& to) = 0;
  // Renames a file or folder; fails when the target exists.
  virtual FileResult MovePath(const AnsiText& from, const AnsiText& to) = 0;
  virtual FileResult DeleteFile(const AnsiText& path) = 0;
  // Sets one key of an INI file, creating file and section as needed.
  virtual FileResult WriteIniValue(const AnsiText& file, const AnsiText& section, const AnsiText& key,
                                   const AnsiText& value) = 0;

  // Lists every entry of `directory` (which ends with "\") in one pass;
  // null when the directory cannot be listed.
  virtual std::unique_ptr<DirectoryListing> ListDirectory(const AnsiText& directory) = 0;

  // Creates one directory; fails when its parent is missing or the path
  // exists already.
  virtual bool MakeDirectory(const AnsiText& path) = 0;
  // True when the path names a directory.
  virtual bool IsDirectoryPath(const AnsiText& path) = 0;
  // What the path names, from one look at its attributes: nothing (it is
  // missing, its parent is missing, or it cannot be looked at), a file or a
  // folder.
  enum class PathKind { kNone, kFile, kFolder };
  virtual PathKind KindOfPath(const AnsiText& path) = 0;

  // Folder DACL: whether it can be read, and replacing the folder's own
  // entries by an ACL built from `entries` (inherited entries stay).
  virtual bool ReadFolderDacl(const AnsiText& folder) = 0;
  virtual bool WriteFolderDacl(const AnsiText& folder, const std::vector<ExplicitAccess>& entries) = 0;

  // Processes. False when the snapshot cannot be taken.
  virtual bool SnapshotProcesses(std::vector<ProcessEntry>& processes) = 0;
  // Starts a command line without waiting for it to end.
  virtual bool RunCommandLine(const AnsiText& commandLine) = 0;

  // The program's own directory, without a trailing backslash.
  virtual AnsiText RunDirectory() = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  // Milliseconds since some fixed point; wraps.
  virtual std::uint32_t TickCount() = 0;

  // Dispatches every message waiting in the thread's queue. A quit message
  // met here is posted again and ends the drain.
  virtual void DrainMessages() = 0;
  // Threads. Runs `work` on a thread of its own; false when no thread could
  // be started. The program starts its threads through Threads(), which
  // records them; no thread is ever joined.
  virtual bool StartWorker(std::function<void()> work) = 0;
  ProgramThreads& Threads() { return threads_; }
  // The logical processors this process's threads may run on.
  virtual std::uint32_t ProcessorCount() = 0;
  virtual std::shared_ptr<WakeSignal> MakeWakeSignal() = 0;
  // Waits until `signal` has been raised, a message has arrived or
  // `timeoutMs` has passed, then dispatches every waiting message as
  // DrainMessages does.
  virtual void WaitForSignalOrMessages(WakeSignal& signal, std::uint32_t timeoutMs) = 0;

  virtual std::vector<DriveInfo> ListDrives() = 0;
  // Whether the disk holding the drive `driveRoot` ("D:\") says it pays for
  // each seek (a spinning disk). False when it says otherwise or nothing at
  // all (a network drive, a disk that does not answer the question).
  virtual bool DriveHasSeekPenalty(const AnsiText& driveRoot) = 0;

 private:
  ProgramThreads threads_;
};

// Whether `path` names a file (not a folder) that exists, from one look at
// the path: in two looks, a folder removed between them would count as a
// file.
inline bool IsExistingFile(WindowsOps& ops, const AnsiText& path) {
  return ops.KindOfPath(path) == WindowsOps::PathKind::kFile;
}

}  // namespace velmora
