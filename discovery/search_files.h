#pragma once

#include <cstdint>
#include <functional>

#include "platform/ansi_text.h"
#include "platform/windows_ops.h"

namespace velmora {

// Lets a caller watch a search and end it early. Both are optional.
struct SearchHooks {
  // Asked before each directory is listed, after each match has been
  // appended and after each drain of the message queue (a handler run there
  // may have made the search pointless). Once it answers true the search
  // ends: no further directory is listed and nothing more is appended.
  std::function<bool()> stop;
  // Told how many directories have been listed so far, just before a drain,
  // so that whatever it shows is painted by that drain.
  std::function<void(std::uint32_t directoriesListed)> progress;
};

// Walks `directory` (with or without a trailing "\") depth-first and appends
// to `results` the full path of every file whose name matches one of the
// "|"-separated wildcard patterns of `patternSet`, ignoring letter case and
// keeping the name's case on disk. Per directory: the matches of the first
// pattern in listing order, then those of the second, ..., then the contents
// of each subdirectory in listing order. A directory that cannot be listed
// contributes nothing. Drains the message queue as it goes (every
// 10 ms). Returns the number of entries in `results` afterwards,
// earlier entries included.
std::int32_t SearchFiles(WindowsOps& ops, const AnsiText& directory, const AnsiText& patternSet, TextList& results,
                         const SearchHooks& hooks = {});

// The same walk for a worker thread: it drains no messages and reads no
// clock. Each match goes to `found` in walk order; `listed` hears the number
// of directories listed so far at every point where the walk may end, and
// `stop` is asked there and before each listing.
struct WalkCallbacks {
  std::function<void(AnsiText path)> found;
  std::function<void(std::uint32_t directoriesListed)> listed;
  std::function<bool()> stop;
};
void WalkTree(WindowsOps& ops, const AnsiText& directory, const AnsiText& patternSet,
              const WalkCallbacks& callbacks);

}  // namespace velmora
