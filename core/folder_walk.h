#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/pending_folders.h"
#include "platform/ansi_text.h"
#include "platform/windows_ops.h"

namespace velmora {

// What one listing of a folder gives its walk. Each walk's rule fills what
// it needs of it.
struct FolderListing {
  bool listed = false;  // false: the folder could not be listed
  // The folders to walk next, in listing order, each name followed by a
  // zero byte (no name holds one): one block rather than an allocation per
  // name.
  AnsiText folders;
  // The search's: whether the client's folder is in this one (it is not
  // among `folders`: the search lists it right after the folder holding it),
  // and the matches, each with the pattern it matched.
  bool holdsClientFolder = false;
  std::vector<std::pair<std::size_t, AnsiText>> matches;
  // The purge's: how many files it deleted there.
  std::int32_t deleted = 0;

  void Clear() {
    listed = false;
    folders.clear();
    holdsClientFolder = false;
    matches.clear();
    deleted = 0;
  }
};

// A walk's own rule for one folder: lists `folder` (ending in "\") into
// `out`, deciding what each entry is to the walk, and does there what the
// walk does (the purge deletes its files once the listing is closed). Runs
// on whichever thread lists the folder, so it keeps nothing of its own
// between calls.
using ListingRule = std::function<void(const AnsiText& folder, FolderListing& out)>;

// Threads that list folders ahead of a walk while it reads the folder
// before them. Whatever they do, the walk takes the listings in its own
// order, so it hands over the same results in the same order as when it
// lists alone: only the time differs.
struct ListingThreads {
  // Threads besides the walk's own; 0: the walk lists every folder itself.
  // A thread that cannot be started is one fewer.
  int listers = 0;
  // At most this many folders are listed (or being listed) ahead of the
  // one the walk reads.
  std::size_t ahead = 0;
  // Raised from any thread to stop the walk: it wakes the walk and every
  // lister, and no listing starts after it.
  std::shared_ptr<StopSignal> stop;
  // What the listers do: list (a search), or list and delete (a purge,
  // which closing the program then waits for, as for a click's worker).
  ThreadJob job = ThreadJob::kLister;
};

// The listing threads for a walk of the drive or folder `root`: with the
// walk's own, one per processor the process may use, four at most; none
// besides the walk's own on a disk with a seek penalty (a spinning disk
// serves one read at a time, and reads of folders far apart interleaved
// send its head back and forth), and none while listers of an earlier
// walk are stuck in their listings (they would pile up on a drive that
// sleeps).
ListingThreads WalkListingThreads(WindowsOps& ops, const AnsiText& root, std::shared_ptr<StopSignal> stop,
                                  ThreadJob job = ThreadJob::kLister);

class FolderLookahead;

// A walk level by level from one folder: the walk queues the folders each
// listing names and reads their listings back oldest first, while listers
// list the next ones ahead on threads of their own. The walk's side runs
// on one thread.
class FolderWalk {
 public:
  FolderWalk(WindowsOps& ops, ListingRule rule, const ListingThreads& threads);
  ~FolderWalk();  // listers leave; one inside a listing leaves after it
  FolderWalk(const FolderWalk&) = delete;
  FolderWalk& operator=(const FolderWalk&) = delete;

  // Lists `folder` here and now: the walk's first folder, or one it reads
  // right after the one before (the client's folder).
  const FolderListing& ListHere(const AnsiText& folder);
  // Queues the folders `listing` names below `folder` (ending in "\").
  void Queue(const AnsiText& folder, const FolderListing& listing) { pending_.PushEach(folder, listing.folders); }
  // The oldest queued folder, into `folder`, with its listing: a lister's,
  // or made on this thread, which lists a later folder itself rather than
  // wait while a lister still lists this one. Null when none is left, or
  // once the stop has been raised.
  const FolderListing* Next(AnsiText& folder);

 private:
  const ListingRule rule_;
  std::shared_ptr<FolderLookahead> lookahead_;  // none: every folder is listed here
  std::shared_ptr<void> current_;               // the lookahead's slot of the listing last handed out
  PendingFolders pending_;
  FolderListing own_;
  std::shared_ptr<StopSignal> stop_;
};

}  // namespace velmora
