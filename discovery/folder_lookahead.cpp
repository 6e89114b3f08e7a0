#include "discovery/folder_lookahead.h"

#include <chrono>
#include <new>

#include "discovery/client_folder.h"
#include "platform/wildcard.h"

namespace velmora {
namespace {

// A stop raised by the window wakes nobody here: a lister waiting for a
// folder looks at it this often, and so leaves soon after, even while the
// walk itself waits for a lister stuck in a listing. No listing starts
// after the stop either way; this only frees the idle threads.
constexpr std::chrono::milliseconds kStopLookMs{50};

}  // namespace

void ListFolder(WindowsOps& ops, const AnsiText& folder, const std::vector<AnsiText>& patterns, DirEntry& entry,
                FolderListing& out) {
  out.listed = false;
  out.holdsClientFolder = false;
  out.folders.clear();
  out.matches.clear();
  std::unique_ptr<DirectoryListing> listing = ops.ListDirectory(folder);
  if (!listing) return;
  out.listed = true;
  while (listing->NextFolderOrMatch(patterns, entry)) {
    // A link leads to a folder listed in its own place, or into a loop.
    if (entry.isFolderLink) continue;
    if (entry.isDirectory && IsClientFolderName(entry.name)) {
      out.holdsClientFolder = true;
    } else if (entry.isDirectory) {
      out.folders += entry.name;
      out.folders += '\0';
    } else {
      // Matches wait for their pattern's turn; a name matching two patterns
      // is handed over once for each, as a lookup per pattern would.
      for (std::size_t part = 0; part < patterns.size(); ++part) {
        if (MatchesWildcard(patterns[part], entry.name)) out.matches.emplace_back(part, entry.name);
      }
    }
  }
}

int FolderLookahead::StartListers(const std::shared_ptr<FolderLookahead>& self, WindowsOps& ops, int count) {
  WindowsOps* const listerOps = &ops;
  int started = 0;
  while (started < count &&
         ops.Threads().Start(ops, ThreadJob::kLister, self->stop_,
                             [self, listerOps](ThreadRecord& thread) { RunLister(self, *listerOps, thread); })) {
    ++started;
  }
  return started;
}

FolderLookahead::Claim FolderLookahead::AwaitListed(Slot& slot, std::uint32_t timeoutMs, std::shared_ptr<Slot>& other) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (slot.state == Slot::State::kListing) {
    if ((other = ClaimOldest())) return Claim::kListAnother;
    // A lister that gives the folder back (out of memory) wakes this too.
    listed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return slot.state != Slot::State::kListing; });
  }
  switch (slot.state) {
    case Slot::State::kWaiting:
      slot.state = Slot::State::kListing;
      return Claim::kListItYourself;
    case Slot::State::kListed:
      return Claim::kListed;
    case Slot::State::kListing:
      break;
  }
  return Claim::kStillListing;
}

void FolderLookahead::Listed(Slot& other) {
  const std::lock_guard<std::mutex> lock(mutex_);
  other.state = Slot::State::kListed;
}

void FolderLookahead::End() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    window_.clear();
  }
  workWaiting_.notify_all();
}

std::shared_ptr<FolderLookahead::Slot> FolderLookahead::ClaimOldest() {
  for (const std::shared_ptr<Slot>& slot : window_) {
    if (slot->state != Slot::State::kWaiting) continue;
    slot->state = Slot::State::kListing;
    return slot;
  }
  return nullptr;
}

void FolderLookahead::RunLister(const std::shared_ptr<FolderLookahead>& self, WindowsOps& ops, ThreadRecord& thread) {
  DirEntry entry;
  for (;;) {
    std::shared_ptr<Slot> slot;
    {
      std::unique_lock<std::mutex> lock(self->mutex_);
      // Looked at right before each listing: once the walk has ended or
      // been stopped, nothing more is listed.
      while (!self->Stopped() && !(slot = self->ClaimOldest())) self->workWaiting_.wait_for(lock, kStopLookMs);
      if (!slot) return;
    }
    bool listed = true;
    try {
      const ThreadRecord::InCall inCall(thread);
      ListFolder(ops, slot->path, self->patterns_, entry, slot->listing);
    } catch (const std::bad_alloc&) {
      // Memory ran out here: this lister ends and gives the folder back.
      // The walk lists it then, and ends the search as memory running out
      // on its worker does, rather than the whole program.
      listed = false;
    }
    {
      const std::lock_guard<std::mutex> lock(self->mutex_);
      slot->state = listed ? Slot::State::kListed : Slot::State::kWaiting;
    }
    self->listed_.notify_one();
    if (!listed) return;
  }
}

}  // namespace velmora
