#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/windows_ops.h"

namespace velmora {

// What one listing of a folder gives the walk: its folders to queue, in
// listing order; whether the client's folder is among them (it is not
// queued: the walk lists it with the folder holding it); and the matches,
// each with the pattern it matched.
struct FolderListing {
  bool listed = false;  // false: the folder could not be listed
  bool holdsClientFolder = false;
  // The names, each followed by a zero byte (no name holds one): one block
  // rather than an allocation per name.
  AnsiText folders;
  std::vector<std::pair<std::size_t, AnsiText>> matches;
};

// Lists `folder` (ending in "\") into `out`. Every decision the walk makes
// about a single entry is made here, whichever thread lists. `entry` is
// room reused from listing to listing.
void ListFolder(WindowsOps& ops, const AnsiText& folder, const std::vector<AnsiText>& patterns, DirEntry& entry,
                FolderListing& out);

// The next folders of a walk, listed ahead of it on threads of their own
// (listers) while the walk reads the folder before them. The walk hands in
// the folders in its own order and takes them back in that order, listed;
// a lister takes the oldest folder not yet listed. At most `ahead` folders
// wait in this window, so no more than that are listed ahead of the one
// the walk reads, however wide a level of the drive is.
//
// The walk and its listers hold it through shared_ptr: a lister stuck in a
// listing when its walk has ended still writes into something that exists.
// Listers are threads nobody waits for; each asks, before every listing,
// whether the walk has ended or `stop` has been raised, and leaves once
// either is so.
class FolderLookahead {
 public:
  struct Slot {
    explicit Slot(AnsiText folder) : path(std::move(folder)) {}
    enum class State { kWaiting, kListing, kListed };
    const AnsiText path;
    State state = State::kWaiting;  // guarded by the lookahead's lock
    FolderListing listing;          // written by whoever lists, before kListed
  };

  FolderLookahead(std::vector<AnsiText> patterns, std::size_t ahead, std::shared_ptr<StopFlag> stop)
      : patterns_(std::move(patterns)), ahead_(ahead), stop_(std::move(stop)) {}
  FolderLookahead(const FolderLookahead&) = delete;
  FolderLookahead& operator=(const FolderLookahead&) = delete;

  // Starts up to `count` listers through `ops`, which must outlive them;
  // returns how many started (a thread that cannot be started is one lister
  // fewer).
  static int StartListers(const std::shared_ptr<FolderLookahead>& self, WindowsOps& ops, int count);

  // The walk's side. Fills the window from `pending`, oldest first, and
  // takes the oldest folder out of it; null when none is left.
  template <typename Pending>
  std::shared_ptr<Slot> TakeNext(Pending& pending) {
    std::shared_ptr<Slot> next;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      Refill(pending);
      if (window_.empty()) return nullptr;
      next = std::move(window_.front());
      window_.pop_front();
      Refill(pending);
    }
    workWaiting_.notify_all();
    return next;
  }
  // What the walk is to do about `slot`, taken by TakeNext: list it itself
  // when no lister has taken it (none can any more); read it when it is
  // listed; while a lister still lists it, list the oldest folder of the
  // window no lister has taken (`other`) and then ask again, or, with none
  // left, wait up to `timeoutMs` for its lister and ask again. So the walk
  // is one more listing thread, and never idle while there is a folder to
  // list.
  enum class Claim { kListItYourself, kListed, kListAnother, kStillListing };
  Claim AwaitListed(Slot& slot, std::uint32_t timeoutMs, std::shared_ptr<Slot>& other);
  // `other` from AwaitListed is listed.
  void Listed(Slot& other);
  // The walk is over: listers leave, and what is left in the window goes.
  void End();

 private:
  template <typename Pending>
  void Refill(Pending& pending) {
    AnsiText path;
    while (window_.size() < ahead_ && !pending.Empty()) {
      pending.Pop(path);
      window_.push_back(std::make_shared<Slot>(std::move(path)));
    }
  }
  bool Stopped() const { return ended_ || Raised(stop_); }
  static void RunLister(const std::shared_ptr<FolderLookahead>& self, WindowsOps& ops, ThreadRecord& thread);
  // The oldest unclaimed folder of the window, claimed; null when none.
  std::shared_ptr<Slot> ClaimOldest();

  const std::vector<AnsiText> patterns_;
  const std::size_t ahead_;
  const std::shared_ptr<StopFlag> stop_;
  mutable std::mutex mutex_;
  std::condition_variable workWaiting_;  // listers wait here for a folder
  std::condition_variable listed_;       // the walk waits here for its folder
  std::deque<std::shared_ptr<Slot>> window_;
  bool ended_ = false;
};

}  // namespace velmora
