#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_links.h"
#include "platform/windows_ops.h"
#include "tests/support/reparse_tags.h"

namespace velmora {

// Operations of the stand-in that a test can make fail.
enum class FakeOp {
  kFileExists,
  kKindOfPath,
  kReadFileBytes,
  kWriteFlushedFile,
  kClearFileAttributes,
  kPublishNewFile,
  kSwapInFile,
  kMovePath,
  kDeleteFile,
  kWriteIniValue,
  kListDirectory,
  kMakeDirectory,
  kReadFolderDacl,
  kWriteFolderDacl,
  kSnapshotProcesses,
  kRunCommandLine,
  kStartWorker,
  kCount,  // not an operation: the number of them
};

// An in-memory Windows: drives holding a tree of folders and files whose
// names compare without regard to ASCII letter case and keep their case,
// listed in a fixed order (by name, case folded, like NTFS); read-only,
// hidden and system files, files held open by another program for good or
// for a while, folders that cannot be listed; a clock; a process list; and
// logs of what the program started and wrote.
class FakeWindows : public WindowsOps {
 public:
  FakeWindows();   // drive C: (fixed) holding the program's directory C:\Velmora
  ~FakeWindows();  // releases blocked listings and waits for every worker
  FakeWindows(const FakeWindows&) = delete;
  FakeWindows& operator=(const FakeWindows&) = delete;

  // Building the world. Paths are absolute ("D:\Games\x"); parents are made.
  void AddDrive(char letter, DriveKind kind = DriveKind::kFixed, const AnsiText& label = "");
  void AddDirectory(const AnsiText& path);
  void AddFile(const AnsiText& path, const std::string& bytes = "");
  void SetReadOnly(const AnsiText& path, bool readOnly = true);
  void SetHidden(const AnsiText& path, bool hidden = true);
  void SetSystem(const AnsiText& path, bool system = true);
  // Another program holds the file (or folder) open, sharing nothing, for
  // good.
  void SetHeldOpen(const AnsiText& path, bool heldOpen = true);
  // Another program holds the file open for `milliseconds` on the
  // stand-in's clock (`tick`, which Sleep and TickCount advance), so waits
  // take no real time. On a path with no file yet, every file written there
  // is held from the moment it is written: a virus scanner opening what was
  // just made.
  void HoldFor(const AnsiText& path, std::uint32_t milliseconds);
  void SetUnlistable(const AnsiText& path, bool unlistable = true);
  // A folder link at `path` that leads to the folder `target`: a junction,
  // a symbolic link (kReparseTagSymbolicLink) or, with the tag 0, a Unix
  // link as Wine lists it. Paths through links resolve as on Windows, up to
  // 63 reparse points on one path.
  void AddFolderLink(const AnsiText& path, const AnsiText& target, std::uint32_t reparseTag = kReparseTagMountPoint);
  // The root of the drive `volumeDrive` (made when missing) mounted in the
  // folder `path`: a junction's tag, but a folder of its own.
  void AddMountedVolume(const AnsiText& path, char volumeDrive);
  // A folder that is a reparse point of another kind: a cloud placeholder
  // (kReparseTagCloud) or a deduplicated folder.
  void AddReparseFolder(const AnsiText& path, std::uint32_t reparseTag);
  // An entry of `folder` whose name has no code page 936 form, such as a
  // Hangul syllable. No text names it, so no operation reaches it and
  // listings pass over it, as the real listing does; `spelling` ("U+D55C.log")
  // only tells such entries apart in a test.
  void AddEntryOutside936(const AnsiText& folder, const AnsiText& spelling);
  bool HasEntryOutside936(const AnsiText& folder, const AnsiText& spelling) const;
  void Remove(const AnsiText& path);

  // Looking at it.
  bool Exists(const AnsiText& path) const;
  bool IsDir(const AnsiText& path) const;
  bool IsHidden(const AnsiText& path) const;
  bool IsSystem(const AnsiText& path) const;
  // Bytes of a file; nullopt when there is no such file.
  std::optional<std::string> Bytes(const AnsiText& path) const;
  // Every entry below the drives, as "D:\path" (on-disk case) → bytes, or
  // "<dir>" for folders. Two snapshots compare equal when nothing changed.
  std::map<AnsiText, std::string> Snapshot() const;

  // Failure injection.
  void Fail(FakeOp op, bool fail = true);
  // Bytes still free, on all drives together; unset: no limit. A write that
  // does not fit fails after filling the disk (what happens to the partial
  // file is up to the operation, as on Windows).
  std::optional<std::size_t> freeBytes;

  // Cuts: the program or the machine stopping in the middle of a handler.
  // Every call of an operation that may change a file or folder (writes,
  // renames, deletions, new folders, folder permissions) counts as one
  // change, whether or not it succeeds; a failure injected by Fail does not
  // count. After the k-th (1-based) the world stops: every later change
  // fails and changes nothing. A torn cut is a power cut: the k-th change,
  // when it writes bytes, writes only the first half of them, and every
  // file written without a flush since the last Restart loses its bytes.
  enum class CutMode { kStop, kTorn };
  void CutAfter(int k, CutMode mode);
  // The machine comes back: changes work again and are counted from 0.
  void Restart();
  int Changes() const { return changes_; }
  bool Stopped() const { return stopped_; }

  // Workers. Every call may come from a worker thread: the world and the
  // records are guarded by one lock, which a listing does not hold while
  // it is blocked. An exception that leaves a worker fails the test.
  // Listing `directory` (ending in "\") waits until ReleaseListing or
  // ReleaseListings.
  void BlockListing(const AnsiText& directory);
  // Waits (real time) until `count` listings are waiting; false on timeout.
  bool AwaitBlockedListings(int count = 1, std::uint32_t timeoutMs = 10000);
  // Waits (real time) until a listing of `directory` is waiting; false on
  // timeout.
  bool AwaitListingBlocked(const AnsiText& directory, std::uint32_t timeoutMs = 10000);
  bool ListingBlocked() const;
  // Lets the listings of `directory` go on, now and from now on, and waits
  // (real time) until those that were waiting have been closed by whoever
  // listed them, or have failed; false on timeout. Released one at a time,
  // listings finish in the order the test chooses.
  bool ReleaseListing(const AnsiText& directory, std::uint32_t timeoutMs = 10000);
  void ReleaseListings();
  // The next listing of `directory` that opens runs out of memory: it
  // throws std::bad_alloc once it has handed over its first entry, as
  // memory running out while a folder is read would. Later listings of it
  // list as usual.
  void RunOutOfMemoryInListing(const AnsiText& directory);
  // listedDirectories, read safely while a worker may still list.
  std::vector<AnsiText> Listed() const;
  // Releases blocked listings and waits until every worker has ended; after
  // it the records can be read directly.
  void JoinWorkers();

  // Records and settings tests read and change directly.
  struct DaclWrite {
    AnsiText folder;
    std::vector<ExplicitAccess> entries;
  };
  std::vector<ProcessEntry> processes;
  std::vector<AnsiText> startedCommands;
  std::vector<DaclWrite> daclWrites;
  std::vector<std::uint32_t> sleeps;
  std::vector<std::uint32_t> sleptAt;  // the clock (`tick`) as each of them began
  std::vector<AnsiText> listedDirectories;  // every ListDirectory call, in order
  std::vector<std::thread::id> listingThreads;  // the thread of each of them
  int drainCount = 0;
  int workersStarted = 0;
  // Called from every DrainMessages, and from every WaitForSignalOrMessages,
  // which then returns without waiting: it stands for a message dispatched
  // there (a click, a close). Clear it inside to run it once.
  std::function<void()> onDrain;
  std::uint32_t tick = 0;
  std::uint32_t tickStep = 10;  // TickCount advances this much per call
  AnsiText runDirectory = "C:\\Velmora";
  // The machine: one processor unless a test says more (so one thread
  // lists, as the tests written for the one-thread walk expect), and the
  // drives on spinning disks.
  std::uint32_t processorCount = 1;
  std::set<char> drivesWithSeekPenalty;

  // WindowsOps.
  bool FileExists(const AnsiText& pattern) override;
  FileResult ReadFileBytes(const AnsiText& path, std::string& bytes) override;
  FileResult WriteFlushedFile(const AnsiText& path, const std::string& bytes) override;
  FileResult ClearFileAttributes(const AnsiText& path) override;
  FileResult PublishNewFile(const AnsiText& from, const AnsiText& to) override;
  FileResult SwapInFile(const AnsiText& from, const AnsiText& to) override;
  FileResult MovePath(const AnsiText& from, const AnsiText& to) override;
  FileResult DeleteFile(const AnsiText& path) override;
  FileResult WriteIniValue(const AnsiText& file, const AnsiText& section, const AnsiText& key,
                           const AnsiText& value) override;
  std::unique_ptr<DirectoryListing> ListDirectory(const AnsiText& directory) override;
  bool MakeDirectory(const AnsiText& path) override;
  bool IsDirectoryPath(const AnsiText& path) override;
  PathKind KindOfPath(const AnsiText& path) override;
  bool ReadFolderDacl(const AnsiText& folder) override;
  bool WriteFolderDacl(const AnsiText& folder, const std::vector<ExplicitAccess>& entries) override;
  bool SnapshotProcesses(std::vector<ProcessEntry>& processes) override;
  bool RunCommandLine(const AnsiText& commandLine) override;
  AnsiText RunDirectory() override;
  void Sleep(std::uint32_t milliseconds) override;
  std::uint32_t TickCount() override;
  void DrainMessages() override;
  bool StartWorker(std::function<void()> work) override;
  std::uint32_t ProcessorCount() override;
  std::shared_ptr<WakeSignal> MakeWakeSignal() override;
  void WaitForSignalOrMessages(WakeSignal& signal, std::uint32_t timeoutMs) override;
  std::vector<DriveInfo> ListDrives() override;
  bool DriveHasSeekPenalty(const AnsiText& driveRoot) override;

  struct Node {
    AnsiText name;
    bool isDirectory = false;
    std::string bytes;
    bool readOnly = false;
    bool hidden = false;
    bool system = false;
    bool heldOpen = false;
    std::optional<std::uint32_t> heldUntil;  // tick at which a hold for a while ends
    bool unlistable = false;
    bool unflushed = false;  // written since the last Restart, never flushed
    // A folder link or a mounted volume: the folder it leads to.
    AnsiText linkTarget;
    std::optional<std::uint32_t> reparseTag;  // set on reparse points
    bool mountedVolume = false;
    std::map<AnsiText, std::unique_ptr<Node>> children;  // keyed by folded name
    std::set<AnsiText> entriesOutside936;                // their spellings
  };

 private:
  struct Drive {
    DriveKind kind = DriveKind::kFixed;
    AnsiText label;
    Node root;
  };
  struct Location {
    Node* parent = nullptr;  // folder holding the entry
    AnsiText name;           // last component, as given
    Node* node = nullptr;    // the entry itself, if it exists (the root for "D:\")
  };

  std::optional<Location> Resolve(const AnsiText& path);
  // The same, following at most `reparsesLeft` more links on the way.
  std::optional<Location> Resolve(const AnsiText& path, int& reparsesLeft);
  Node* Lookup(const AnsiText& path) const;
  // The folder a link leads to (null when it leads nowhere); any other node itself.
  Node* Followed(Node* node, int& reparsesLeft) const;
  Node* MakePath(const AnsiText& path, bool lastIsDirectory);
  bool Failing(FakeOp op) const { return failing_.count(op) != 0; }
  bool Held(const Node& node) const;
  bool AnyHeldOpen(const Node& node) const;
  // Whether a write may replace `node`'s bytes: done for a file that is
  // neither a folder, read-only nor held open, and where there is no file
  // yet (null).
  FileResult Writable(const Node* node) const;
  // Starts the hold HoldFor asked for on files written at `path`, if any.
  void StartHoldOnWrite(const AnsiText& path, Node& node);
  // The path as one key: drive and folded names.
  std::optional<AnsiText> KeyOf(const AnsiText& path) const;
  // Moves the entry at `source` to `target`, under the name `name`.
  static void Relink(Location& source, Location& target, const AnsiText& name);
  // Starts a change: false once the world has stopped.
  bool BeginChange();
  // Ends the change begun last; stops the world after the k-th.
  void EndChange();
  // Whether the change now running is the one a torn cut tears.
  bool TearingNow() const { return cutMode_ == CutMode::kTorn && cutAt_ != 0 && changes_ == cutAt_; }
  // Writes `bytes` into the file (made when missing), as far as the disk
  // has room; false when they did not all fit.
  bool Store(Location& location, const std::string& bytes, bool flushed);
  void LoseUnflushed(Node& node);
  // Runs `body` (returning FileResult or bool) as one change; once the
  // world has stopped it fails without running.
  template <typename Body>
  auto Change(Body body);
  FileResult MoveNow(const AnsiText& from, const AnsiText& to);

  int changes_ = 0;
  int cutAt_ = 0;  // 0: no cut
  CutMode cutMode_ = CutMode::kStop;
  bool stopped_ = false;

  using Lock = std::unique_lock<std::recursive_mutex>;
  mutable std::recursive_mutex mutex_;
  std::condition_variable_any changed_;
  // All by folded path.
  std::set<AnsiText> blockedListings_;
  std::multiset<AnsiText> waitingListings_;   // at their holds
  std::multiset<AnsiText> releasedListings_;  // let go from a hold, not yet closed
  std::set<AnsiText> listingsOutOfMemory_;
  std::vector<std::thread> workers_;

  std::map<char, Drive> drives_;
  std::set<FakeOp> failing_;
  std::map<AnsiText, std::uint32_t> holdsWhenMade_;  // by KeyOf: milliseconds each write is held
};

}  // namespace velmora
