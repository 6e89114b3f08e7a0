#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ansi_text.h"
#include "platform/windows_ops.h"

namespace velmora {

// What a search tells its caller, and where the caller may end it. Each is
// optional.
struct SearchCallbacks {
  // Each match, in the order found.
  std::function<void(AnsiText path)> found;
  // A drive search's install root, right after the match that gives it.
  std::function<void(AnsiText root)> rootFound;
  // The number of folders listed so far, at every point where the search
  // may end: after each listing and after each match.
  std::function<void(std::uint32_t foldersListed)> listed;
  // Asked before each listing and wherever `listed` is told; once it
  // answers true the search ends: nothing more is listed or found.
  std::function<bool()> stop;
};

// Threads that list folders ahead of a walk while it reads the folder
// before them. Whatever they do, the walk hands over the same matches in
// the same order, tells the same counts and stops at the same points as
// when it lists alone: only the time differs.
struct ListingThreads {
  // Threads besides the walk's own; 0: the walk lists every folder itself.
  // A thread that cannot be started is one fewer.
  int listers = 0;
  // At most this many folders are listed (or being listed) ahead of the
  // one the walk reads.
  std::size_t ahead = 0;
  // Raised from any thread (the window's) to stop the walk: no lister
  // starts a listing after it. The walk itself stops where `stop` says.
  std::shared_ptr<StopFlag> stop;
};

// Searches `directory` (with or without a trailing "\") level by level for
// files whose name matches one of the "|"-separated wildcard patterns of
// `patternSet`, ignoring letter case and keeping the name's case on disk. The
// directory is listed first, then each of its folders in listing order, then
// each folder one level further down in the order those were found, and so on:
// a shallow match is found before any deeper one. One exception to the order:
// a folder named exactly LeagueClient is listed right after the folder holding
// it, so the client's settings file is met at the depth of the install root,
// before the rest of the next level. Per folder the matches of the first
// pattern come in listing order, then those of the second, ... A folder that
// cannot be listed contributes nothing. Folder links (junctions, symbolic
// links) are never entered: what they lead to is listed in its own place, and
// a link back to an ancestor would loop. So every folder is listed at most
// once, and the folders still to be listed, kept as paths in one block of
// memory, are never more than the drive's own. With `threads`, folders further
// down the queue are listed ahead on threads of their own; the walk takes
// their listings in its order.
void SearchFiles(WindowsOps& ops, const AnsiText& directory, const AnsiText& patternSet,
                 const SearchCallbacks& callbacks, const ListingThreads& threads = {});

}  // namespace velmora
