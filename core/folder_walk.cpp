#include "core/folder_walk.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>

namespace velmora {
namespace {

// With the walk's own, at most this many threads list: beyond it the file
// system's own locks, not the threads, set the pace.
constexpr std::uint32_t kMostListingThreads = 4;
// How far the listers may run ahead of the folder the walk reads.
constexpr std::size_t kFoldersAhead = 64;

}  // namespace

ListingThreads WalkListingThreads(WindowsOps& ops, const AnsiText& root, std::shared_ptr<StopSignal> stop,
                                  ThreadJob job) {
  ListingThreads threads;
  threads.stop = std::move(stop);
  threads.job = job;
  // Listers of an earlier walk still inside a listing after their stop (a
  // network drive that sleeps) would be joined by as many more on every new
  // walk: while any is stuck, the walk lists alone.
  if (Raised(threads.stop) || ops.Threads().StuckListers() > 0) return threads;
  if (ops.DriveHasSeekPenalty(root)) return threads;
  const std::uint32_t listingThreads = std::min(ops.ProcessorCount(), kMostListingThreads);
  threads.listers = listingThreads > 1 ? static_cast<int>(listingThreads - 1) : 0;
  threads.ahead = kFoldersAhead;
  return threads;
}

// The next folders of a walk, in a window of at most `ahead` folders: the
// walk hands them in from its queue in its own order and takes them back
// in that order, listed; whichever thread lists a folder claims the oldest
// one not yet claimed, lists it by the walk's rule and publishes it. The
// walk and its listers hold it through shared_ptr, so a lister stuck in a
// listing when its walk has ended still writes into something that exists.
// Nobody looks at a clock here: the stop, the walk's end and each listing
// published wake whoever waits for them.
class FolderLookahead {
 public:
  struct Slot {
    explicit Slot(AnsiText folder) : path(std::move(folder)) {}
    enum class State { kWaiting, kListing, kListed };
    const AnsiText path;
    State state = State::kWaiting;  // guarded by the lookahead's lock
    FolderListing listing;          // written by whoever lists, before kListed
  };

  FolderLookahead(ListingRule rule, std::size_t ahead, std::shared_ptr<StopSignal> stop)
      : rule_(std::move(rule)), ahead_(ahead), stop_(std::move(stop)), stopWaker_(stop_, [this] { WakeAll(); }) {}
  FolderLookahead(const FolderLookahead&) = delete;
  FolderLookahead& operator=(const FolderLookahead&) = delete;

  // Starts up to `count` listers through `ops`, which must outlive them;
  // returns how many started.
  static int StartListers(const std::shared_ptr<FolderLookahead>& self, WindowsOps& ops, int count, ThreadJob job) {
    int started = 0;
    while (started < count && ops.Threads().Start(ops, job, self->stop_, [self](ThreadRecord& thread) {
      RunLister(self, thread);
    })) {
      ++started;
    }
    return started;
  }

  // The walk's side: fills the window from `pending`, takes the oldest
  // folder out of it and returns it listed. While a lister still lists it,
  // the walk lists the oldest folder no thread has claimed, and waits only
  // when there is none. Null when nothing is left or the stop is raised.
  std::shared_ptr<Slot> NextListed(PendingFolders& pending) {
    std::unique_lock<std::mutex> lock(mutex_);
    Refill(pending);
    if (window_.empty()) return nullptr;
    std::shared_ptr<Slot> next = std::move(window_.front());
    window_.pop_front();
    Refill(pending);
    workWaiting_.notify_all();
    for (;;) {
      if (Raised(stop_)) return nullptr;
      if (next->state == Slot::State::kListed) return next;
      if (next->state == Slot::State::kWaiting) {
        next->state = Slot::State::kListing;
        lock.unlock();
        ListAndPublish(*next, nullptr);
        return next;
      }
      if (std::shared_ptr<Slot> other = ClaimOldest()) {
        lock.unlock();
        ListAndPublish(*other, nullptr);
        lock.lock();
        continue;
      }
      listed_.wait(lock, [&] { return next->state != Slot::State::kListing || Raised(stop_); });
    }
  }

  // The walk is over: listers leave, and what is left in the window goes.
  void End() {
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    window_.clear();
    workWaiting_.notify_all();
  }

 private:
  void WakeAll() {
    const std::lock_guard<std::mutex> lock(mutex_);
    workWaiting_.notify_all();
    listed_.notify_all();
  }

  void Refill(PendingFolders& pending) {
    AnsiText path;
    while (window_.size() < ahead_ && !pending.Empty()) {
      pending.Pop(path);
      window_.push_back(std::make_shared<Slot>(std::move(path)));
    }
  }

  // The oldest folder of the window no thread has claimed, claimed; null
  // when none. Under the lock.
  std::shared_ptr<Slot> ClaimOldest() {
    for (const std::shared_ptr<Slot>& slot : window_) {
      if (slot->state != Slot::State::kWaiting) continue;
      slot->state = Slot::State::kListing;
      return slot;
    }
    return nullptr;
  }

  // Lists a claimed folder by the walk's rule and publishes the listing,
  // whichever thread runs it. A lister that runs out of memory gives the
  // folder back (false) and ends; the walk lists it then, where running out
  // ends the walk.
  bool ListAndPublish(Slot& slot, ThreadRecord* lister) {
    bool listed = true;
    slot.listing.Clear();
    if (lister == nullptr) {
      rule_(slot.path, slot.listing);
    } else {
      try {
        rule_(slot.path, slot.listing);
      } catch (const std::bad_alloc&) {
        listed = false;
      }
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    slot.state = listed ? Slot::State::kListed : Slot::State::kWaiting;
    listed_.notify_all();
    return listed;
  }

  static void RunLister(const std::shared_ptr<FolderLookahead>& self, ThreadRecord& thread) {
    for (;;) {
      std::shared_ptr<Slot> slot;
      {
        std::unique_lock<std::mutex> lock(self->mutex_);
        // Looked at right before each listing: once the walk has ended or
        // been stopped, nothing more is listed. A folder claimed before the
        // stop is listed all the same, so the lister counts as inside its
        // listing from before it looks: a stop raised after that look finds
        // it there.
        self->workWaiting_.wait(lock, [&] {
          thread.SetInCall(true);
          if (self->Stopped() || (slot = self->ClaimOldest()) != nullptr) return true;
          thread.SetInCall(false);
          return false;
        });
      }
      const bool listed = slot && self->ListAndPublish(*slot, &thread);
      thread.SetInCall(false);
      if (!listed) return;
    }
  }

  bool Stopped() const { return ended_ || Raised(stop_); }

  const ListingRule rule_;
  const std::size_t ahead_;
  const std::shared_ptr<StopSignal> stop_;
  std::mutex mutex_;
  std::condition_variable workWaiting_;  // listers wait here for a folder
  std::condition_variable listed_;       // the walk waits here for its folder
  std::deque<std::shared_ptr<Slot>> window_;
  bool ended_ = false;
  const StopSignal::Waker stopWaker_;  // last: the stop calls into the members above
};

FolderWalk::FolderWalk(WindowsOps& ops, ListingRule rule, const ListingThreads& threads)
    : rule_(std::move(rule)), stop_(threads.stop) {
  if (threads.listers <= 0 || threads.ahead == 0) return;
  lookahead_ = std::make_shared<FolderLookahead>(rule_, threads.ahead, threads.stop);
  if (FolderLookahead::StartListers(lookahead_, ops, threads.listers, threads.job) == 0) lookahead_.reset();
}

FolderWalk::~FolderWalk() {
  if (lookahead_) lookahead_->End();
}

const FolderListing& FolderWalk::ListHere(const AnsiText& folder) {
  own_.Clear();
  rule_(folder, own_);
  return own_;
}

const FolderListing* FolderWalk::Next(AnsiText& folder) {
  if (!lookahead_) {
    if (Raised(stop_) || pending_.Empty()) return nullptr;
    pending_.Pop(folder);
    return &ListHere(folder);
  }
  std::shared_ptr<FolderLookahead::Slot> slot = lookahead_->NextListed(pending_);
  current_ = slot;
  if (!slot) return nullptr;
  folder = slot->path;
  return &slot->listing;
}

}  // namespace velmora
