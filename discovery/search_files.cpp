#include "discovery/search_files.h"

#include <utility>
#include <vector>

#include "discovery/client_folder.h"
#include "platform/text_search.h"
#include "platform/wildcard.h"

namespace velmora {
namespace {

// The search's rule for one folder: folder links are passed over (what they
// lead to is listed in its own place, or they loop), the client's folder is
// kept apart to be listed right after the folder holding it, and each
// matching file is kept with the pattern it matched.
void ListForSearch(WindowsOps& ops, const AnsiText& folder, const std::vector<AnsiText>& patterns,
                   FolderListing& out) {
  std::unique_ptr<DirectoryListing> listing = ops.ListDirectory(folder);
  if (!listing) return;
  out.listed = true;
  DirEntry entry;
  while (listing->NextFolderOrMatch(patterns, entry)) {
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

// Reads the drive level by level and decides what comes next; with
// listers, the folders it reads have mostly been listed ahead already.
class LevelWalk {
 public:
  LevelWalk(WindowsOps& ops, const AnsiText& patternSet, const SearchCallbacks& callbacks,
            const ListingThreads& threads)
      : patterns_(SplitText(patternSet, '|')),
        callbacks_(callbacks),
        walk_(
            ops,
            [&ops, patterns = patterns_](const AnsiText& folder, FolderListing& out) {
              ListForSearch(ops, folder, patterns, out);
            },
            threads) {}

  void Run(const AnsiText& directory) {
    AnsiText folder = WithTrailingBackslash(directory);
    if (Stopped()) return;
    const FolderListing* listing = &walk_.ListHere(folder);
    for (;;) {
      if (!Take(folder, *listing)) return;
      const bool clientFolderNext = listing->holdsClientFolder;
      if (Stopped()) return;
      // The client's folder goes with the folder holding it, the install
      // root: an install is met at the depth of its root, before the other
      // folders of the next level. Which install is met first stays the
      // same; the search just gets there sooner.
      if (clientFolderNext) {
        folder += kClientFolder;
        folder += '\\';
        listing = &walk_.ListHere(folder);
      } else if (!(listing = walk_.Next(folder))) {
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

  // Hands over the matches of `folder` and queues its folders. False once
  // the search is to end.
  bool Take(const AnsiText& folder, const FolderListing& listing) {
    // A run of folders that cannot be listed is a place to end, too.
    if (!listing.listed) return Checkpoint();
    ++foldersListed_;
    walk_.Queue(folder, listing);
    for (std::size_t part = 0; part < patterns_.size(); ++part) {
      for (const auto& [matchPart, name] : listing.matches) {
        if (matchPart != part) continue;
        if (callbacks_.found) callbacks_.found(folder + name);
        if (!Checkpoint()) return false;
      }
    }
    return Checkpoint();
  }

  const std::vector<AnsiText> patterns_;
  const SearchCallbacks& callbacks_;
  FolderWalk walk_;
  std::uint32_t foldersListed_ = 0;
};

}  // namespace

void SearchFiles(WindowsOps& ops, const AnsiText& directory, const AnsiText& patternSet,
                 const SearchCallbacks& callbacks, const ListingThreads& threads) {
  LevelWalk(ops, patternSet, callbacks, threads).Run(directory);
}

}  // namespace velmora
