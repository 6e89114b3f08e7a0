#include "discovery/search_files.h"

#include <utility>
#include <vector>

#include "discovery/tick_interval.h"
#include "platform/text_search.h"
#include "platform/wildcard.h"

namespace velmora {
namespace {

// In a huge directory the clock is also looked at every so many entries, so
// the window keeps answering while it is listed.
constexpr std::uint32_t kEntriesBetweenCheckpoints = 256;

// The queue is drained when this much time has passed since the last drain
// rather than after every entry: looking at an empty queue costs tens of
// microseconds under Wine, which adds up to seconds over a whole drive.
constexpr std::uint32_t kDrainIntervalMs = 10;

class TreeWalk {
 public:
  TreeWalk(WindowsOps& ops, const AnsiText& patternSet, TextList& results, const SearchHooks& hooks)
      : ops_(ops), patterns_(SplitText(patternSet, '|')), results_(results), hooks_(hooks),
        drainInterval_(ops, kDrainIntervalMs) {}

  // `directory` ends with "\"; it is extended and cut back in place.
  void Walk(AnsiText& directory) {
    if (Stopped()) return;
    std::unique_ptr<DirectoryListing> listing = ops_.ListDirectory(directory);
    if (!listing) return;
    ++directoriesListed_;

    // One pass over the listing; matches wait for their pattern's turn and
    // subdirectories for the matches. A name matching two patterns is
    // appended once for each, as a separate lookup per pattern would.
    std::vector<std::pair<std::size_t, AnsiText>> matches;
    std::vector<AnsiText> subdirectories;
    DirEntry entry;
    std::uint32_t entriesSeen = 0;
    while (listing->Next(entry)) {
      if (entry.isDirectory) {
        subdirectories.push_back(std::move(entry.name));
      } else {
        for (std::size_t part = 0; part < patterns_.size(); ++part) {
          if (MatchesWildcard(patterns_[part], entry.name)) matches.emplace_back(part, entry.name);
        }
      }
      if (++entriesSeen % kEntriesBetweenCheckpoints == 0 && !Checkpoint()) return;
    }
    listing.reset();

    for (std::size_t part = 0; part < patterns_.size(); ++part) {
      for (const auto& [matchPart, name] : matches) {
        if (matchPart != part) continue;
        results_.Append(directory + name);
        if (!Checkpoint()) return;
      }
    }

    const std::size_t length = directory.size();
    for (const AnsiText& name : subdirectories) {
      // A name never ends in a single-byte "\", so the separator is always due.
      directory += name;
      directory += '\\';
      Walk(directory);
      directory.resize(length);
      if (!Checkpoint()) return;
    }
  }

 private:
  bool Stopped() {
    if (!stopped_ && hooks_.stop && hooks_.stop()) stopped_ = true;
    return stopped_;
  }

  // Drains the queue when it is due; false once the search is to end.
  bool Checkpoint() {
    if (Stopped()) return false;
    if (drainInterval_.Due()) {
      if (hooks_.progress) hooks_.progress(directoriesListed_);
      ops_.DrainMessages();
    }
    return !Stopped();
  }

  WindowsOps& ops_;
  const std::vector<AnsiText> patterns_;
  TextList& results_;
  const SearchHooks& hooks_;
  TickInterval drainInterval_;
  std::uint32_t directoriesListed_ = 0;
  bool stopped_ = false;
};

}  // namespace

std::int32_t SearchFiles(WindowsOps& ops, const AnsiText& directory, const AnsiText& patternSet, TextList& results,
                         const SearchHooks& hooks) {
  AnsiText start = WithTrailingBackslash(directory);
  TreeWalk(ops, patternSet, results, hooks).Walk(start);
  return results.Size();
}

}  // namespace velmora
