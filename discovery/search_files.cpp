#include "discovery/search_files.h"

#include <utility>
#include <vector>

#include "discovery/client_folder.h"
#include "discovery/folder_lookahead.h"
#include "discovery/pending_folders.h"
#include "platform/text_search.h"

namespace velmora {
namespace {

// While the walk waits for a lister, it asks its caller whether to stop
// this often: a stop must not wait for a listing that does not come back.
constexpr std::uint32_t kStopLookMs = 50;

// Reads the drive level by level and decides what comes next; with
// listers, the folders it reads have mostly been listed ahead already.
class LevelWalk {
 public:
  LevelWalk(WindowsOps& ops, const AnsiText& patternSet, const SearchCallbacks& callbacks,
            const ListingThreads& threads)
      : ops_(ops), patterns_(SplitText(patternSet, '|')), callbacks_(callbacks) {
    if (threads.listers <= 0 || threads.ahead == 0) return;
    lookahead_ = std::make_shared<FolderLookahead>(patterns_, threads.ahead, threads.stop);
    if (FolderLookahead::StartListers(lookahead_, ops_, threads.listers) == 0) lookahead_.reset();
  }
  ~LevelWalk() {
    if (lookahead_) lookahead_->End();
  }
  LevelWalk(const LevelWalk&) = delete;
  LevelWalk& operator=(const LevelWalk&) = delete;

  void Run(const AnsiText& directory) {
    AnsiText folder = WithTrailingBackslash(directory);
    std::shared_ptr<FolderLookahead::Slot> slot;  // none: the walk lists `folder` itself
    for (;;) {
      if (Stopped()) return;
      const FolderListing* listing = Obtain(folder, slot.get());
      if (!listing || !Take(folder, *listing)) return;
      // The client's folder goes with the folder holding it, the install
      // root: an install is met at the depth of its root, before the other
      // folders of the next level. Which install is met first stays the
      // same; the search just gets there sooner.
      if (listing->holdsClientFolder) {
        folder += kClientFolder;
        folder += '\\';
        slot.reset();
      } else if (!Next(folder, slot)) {
        return;
      }
    }
  }

 private:
  bool Stopped() const { return callbacks_.stop && callbacks_.stop(); }

  // False once the search is to end.
  bool Checkpoint() {
    if (callbacks_.listed) callbacks_.listed(foldersListed_);
    return !Stopped();
  }

  // The next folder in the walk's order into `folder`; false when none is left.
  bool Next(AnsiText& folder, std::shared_ptr<FolderLookahead::Slot>& slot) {
    if (!lookahead_) {
      if (pending_.Empty()) return false;
      pending_.Pop(folder);
      return true;
    }
    slot = lookahead_->TakeNext(pending_);
    if (!slot) return false;
    folder = slot->path;
    return true;
  }

  // The listing of `folder`: a lister's, or made here when no lister has
  // taken it (then no lister can any more); while a lister lists it, the
  // walk lists folders further on. Null when the search is to end first.
  const FolderListing* Obtain(const AnsiText& folder, FolderLookahead::Slot* slot) {
    if (!slot) {
      ListFolder(ops_, folder, patterns_, entry_, own_);
      return &own_;
    }
    std::shared_ptr<FolderLookahead::Slot> other;
    for (;;) {
      if (Stopped()) return nullptr;
      switch (lookahead_->AwaitListed(*slot, kStopLookMs, other)) {
        case FolderLookahead::Claim::kListItYourself:
          ListFolder(ops_, folder, patterns_, entry_, slot->listing);
          return &slot->listing;
        case FolderLookahead::Claim::kListed:
          return &slot->listing;
        case FolderLookahead::Claim::kListAnother:
          ListFolder(ops_, other->path, patterns_, entry_, other->listing);
          lookahead_->Listed(*other);
          other.reset();
          break;
        case FolderLookahead::Claim::kStillListing:
          break;
      }
    }
  }

  // Hands over the matches of `folder` and queues its folders. False once
  // the search is to end.
  bool Take(const AnsiText& folder, const FolderListing& listing) {
    // A run of folders that cannot be listed is a place to end, too.
    if (!listing.listed) return Checkpoint();
    ++foldersListed_;
    pending_.PushEach(folder, listing.folders);
    for (std::size_t part = 0; part < patterns_.size(); ++part) {
      for (const auto& [matchPart, name] : listing.matches) {
        if (matchPart != part) continue;
        if (callbacks_.found) callbacks_.found(folder + name);
        if (!Checkpoint()) return false;
      }
    }
    return Checkpoint();
  }

  WindowsOps& ops_;
  const std::vector<AnsiText> patterns_;
  const SearchCallbacks& callbacks_;
  std::shared_ptr<FolderLookahead> lookahead_;  // none: every folder is listed here
  PendingFolders pending_;
  std::uint32_t foldersListed_ = 0;
  // Kept from listing to listing, with the room they have grown, rather
  // than allocated again for each of a drive's folders.
  DirEntry entry_;
  FolderListing own_;
};

}  // namespace

void SearchFiles(WindowsOps& ops, const AnsiText& directory, const AnsiText& patternSet,
                 const SearchCallbacks& callbacks, const ListingThreads& threads) {
  LevelWalk(ops, patternSet, callbacks, threads).Run(directory);
}

}  // namespace velmora
