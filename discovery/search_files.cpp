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

// What a walk does with what it finds, and where it may end. The walk on
// the window's thread appends and drains the queue; a worker's walk hands
// matches over and drains nothing.
class WalkPolicy {
 public:
  virtual ~WalkPolicy() = default;
  virtual void Found(AnsiText path) = 0;
  // Asked before each directory is listed.
  virtual bool Stopped() = 0;
  // After each match, after each subdirectory and every so many entries of
  // a listing; false once the walk is to end.
  virtual bool Checkpoint(std::uint32_t directoriesListed) = 0;
};

class TreeWalk {
 public:
  TreeWalk(WindowsOps& ops, const AnsiText& patternSet, WalkPolicy& policy)
      : ops_(ops), patterns_(SplitText(patternSet, '|')), policy_(policy) {}

  // `directory` ends with "\"; it is extended and cut back in place.
  void Walk(AnsiText& directory) {
    if (policy_.Stopped()) return;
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
      if (++entriesSeen % kEntriesBetweenCheckpoints == 0 && !policy_.Checkpoint(directoriesListed_)) return;
    }
    listing.reset();

    for (std::size_t part = 0; part < patterns_.size(); ++part) {
      for (const auto& [matchPart, name] : matches) {
        if (matchPart != part) continue;
        policy_.Found(directory + name);
        if (!policy_.Checkpoint(directoriesListed_)) return;
      }
    }

    const std::size_t length = directory.size();
    for (const AnsiText& name : subdirectories) {
      // A name never ends in a single-byte "\", so the separator is always due.
      directory += name;
      directory += '\\';
      Walk(directory);
      directory.resize(length);
      if (!policy_.Checkpoint(directoriesListed_)) return;
    }
  }

 private:
  WindowsOps& ops_;
  const std::vector<AnsiText> patterns_;
  WalkPolicy& policy_;
  std::uint32_t directoriesListed_ = 0;
};

// On the window's thread: appends to the caller's list and drains the
// queue when it is due.
class DrainingPolicy : public WalkPolicy {
 public:
  DrainingPolicy(WindowsOps& ops, TextList& results, const SearchHooks& hooks)
      : ops_(ops), results_(results), hooks_(hooks), drainInterval_(ops, kDrainIntervalMs) {}

  void Found(AnsiText path) override { results_.Append(std::move(path)); }

  bool Stopped() override {
    if (!stopped_ && hooks_.stop && hooks_.stop()) stopped_ = true;
    return stopped_;
  }

  bool Checkpoint(std::uint32_t directoriesListed) override {
    if (Stopped()) return false;
    if (drainInterval_.Due()) {
      if (hooks_.progress) hooks_.progress(directoriesListed);
      ops_.DrainMessages();
    }
    return !Stopped();
  }

 private:
  WindowsOps& ops_;
  TextList& results_;
  const SearchHooks& hooks_;
  TickInterval drainInterval_;
  bool stopped_ = false;
};

// On a worker: no queue, no clock, only the callbacks.
class WorkerPolicy : public WalkPolicy {
 public:
  explicit WorkerPolicy(const WalkCallbacks& callbacks) : callbacks_(callbacks) {}

  void Found(AnsiText path) override {
    if (callbacks_.found) callbacks_.found(std::move(path));
  }
  bool Stopped() override { return callbacks_.stop && callbacks_.stop(); }
  bool Checkpoint(std::uint32_t directoriesListed) override {
    if (callbacks_.listed) callbacks_.listed(directoriesListed);
    return !Stopped();
  }

 private:
  const WalkCallbacks& callbacks_;
};

}  // namespace

std::int32_t SearchFiles(WindowsOps& ops, const AnsiText& directory, const AnsiText& patternSet, TextList& results,
                         const SearchHooks& hooks) {
  AnsiText start = WithTrailingBackslash(directory);
  DrainingPolicy policy(ops, results, hooks);
  TreeWalk(ops, patternSet, policy).Walk(start);
  return results.Size();
}

void WalkTree(WindowsOps& ops, const AnsiText& directory, const AnsiText& patternSet,
              const WalkCallbacks& callbacks) {
  AnsiText start = WithTrailingBackslash(directory);
  WorkerPolicy policy(callbacks);
  TreeWalk(ops, patternSet, policy).Walk(start);
}

}  // namespace velmora
