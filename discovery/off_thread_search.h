#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "discovery/search_files.h"
#include "platform/ansi_text.h"
#include "platform/windows_ops.h"

namespace velmora {

// What a search's worker hands to the window's thread: the matches in walk
// order, how many folders it has listed, whether it is done; and the other
// way, the window's request to stop. Both threads hold it through a
// shared_ptr, so a worker that outlives its search still writes to
// something that exists, and never to the window's state.
class SearchSink {
 public:
  explicit SearchSink(std::shared_ptr<WakeSignal> wake) : wake_(std::move(wake)) {}
  SearchSink(const SearchSink&) = delete;
  SearchSink& operator=(const SearchSink&) = delete;

  // The worker's side.
  void Add(AnsiText path);
  void Listed(std::uint32_t directoriesListed);
  void Finish();
  bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }

  // The window's side.
  void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
  struct Batch {
    std::vector<AnsiText> paths;
    std::uint32_t directoriesListed = 0;
    bool finished = false;  // the paths are the last ones
  };
  // Everything handed over since the last call.
  Batch Take();

 private:
  const std::shared_ptr<WakeSignal> wake_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<AnsiText> paths_;
  std::uint32_t directoriesListed_ = 0;
  bool finished_ = false;
};

// The listings of a search, run on the worker. It may use `ops` only for
// file system calls and must not capture anything of the window's thread.
using SearchWork = std::function<void(WindowsOps& ops, SearchSink& sink)>;

// Runs `work` on a worker thread while the calling (window's) thread waits
// for its results or for messages, dispatching messages as DrainMessages
// does. Appends what the worker hands over to `results` here, in its order.
// `hooks.stop` is asked before the start, after each append and after each
// round of messages; once it answers true the worker is told to stop and
// the call returns at once, without waiting for a listing still under way.
// `hooks.progress` hears the worker's count of listed folders before each
// wait. `ops` must outlive every worker. Once the worker runs, `started`
// (if given) is handed a function that tells it to stop, which stays safe to
// call after the search has returned. Returns the size of `results`.
std::int32_t SearchOffThread(WindowsOps& ops, SearchWork work, TextList& results, const SearchHooks& hooks,
                             const std::function<void(std::function<void()> stopWorker)>& started = {});

}  // namespace velmora
