#include "discovery/search_files.h"

#include <utility>
#include <vector>

#include "discovery/client_folder.h"
#include "discovery/pending_folders.h"
#include "platform/text_search.h"
#include "platform/wildcard.h"

namespace velmora {
namespace {

class LevelWalk {
 public:
  LevelWalk(WindowsOps& ops, const AnsiText& patternSet, const SearchCallbacks& callbacks)
      : ops_(ops), patterns_(SplitText(patternSet, '|')), callbacks_(callbacks) {}

  void Run(const AnsiText& directory) {
    AnsiText folder = WithTrailingBackslash(directory);
    while (ListOne(folder) && !pending_.Empty()) pending_.Pop(folder);
  }

 private:
  bool Stopped() const { return callbacks_.stop && callbacks_.stop(); }

  // False once the search is to end.
  bool Checkpoint() {
    if (callbacks_.listed) callbacks_.listed(foldersListed_);
    return !Stopped();
  }

  // Lists `folder` (ending in "\"): hands over its matches and queues its
  // folders. False once the search is to end.
  bool ListOne(const AnsiText& folder) {
    if (Stopped()) return false;
    std::unique_ptr<DirectoryListing> listing = ops_.ListDirectory(folder);
    // A run of folders that cannot be listed is a place to end, too.
    if (!listing) return Checkpoint();
    ++foldersListed_;
    // Matches wait for their pattern's turn; a name matching two patterns
    // is handed over once for each, as a lookup per pattern would.
    matches_.clear();
    bool holdsClientFolder = false;
    while (listing->NextFolderOrMatch(patterns_, entry_)) {
      // A link leads to a folder listed in its own place, or into a loop.
      if (entry_.isFolderLink) continue;
      if (entry_.isDirectory && IsClientFolderName(entry_.name)) {
        holdsClientFolder = true;
      } else if (entry_.isDirectory) {
        pending_.Push(folder, entry_.name);
      } else {
        for (std::size_t part = 0; part < patterns_.size(); ++part) {
          if (MatchesWildcard(patterns_[part], entry_.name)) matches_.emplace_back(part, entry_.name);
        }
      }
    }
    listing.reset();

    for (std::size_t part = 0; part < patterns_.size(); ++part) {
      for (const auto& [matchPart, name] : matches_) {
        if (matchPart != part) continue;
        if (callbacks_.found) callbacks_.found(folder + name);
        if (!Checkpoint()) return false;
      }
    }
    if (!Checkpoint()) return false;
    // The client's folder goes with the folder holding it, the install
    // root: an install is met at the depth of its root, before the other
    // folders of the next level. Which install is met first stays the
    // same; the search just gets there sooner.
    if (holdsClientFolder) return ListOne(folder + kClientFolder + '\\');
    return true;
  }

  WindowsOps& ops_;
  const std::vector<AnsiText> patterns_;
  const SearchCallbacks& callbacks_;
  PendingFolders pending_;
  std::uint32_t foldersListed_ = 0;
  // Kept from listing to listing, with the room they have grown, rather
  // than allocated again for each of a drive's folders. Only the listing
  // loop uses them: the client's folder is listed after it.
  DirEntry entry_;
  std::vector<std::pair<std::size_t, AnsiText>> matches_;
};

}  // namespace

void SearchFiles(WindowsOps& ops, const AnsiText& directory, const AnsiText& patternSet,
                 const SearchCallbacks& callbacks) {
  LevelWalk(ops, patternSet, callbacks).Run(directory);
}

}  // namespace velmora
