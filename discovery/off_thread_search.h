#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "discovery/search_files.h"
#include "platform/ansi_text.h"
#include "platform/windows_ops.h"

namespace velmora {

// What a search's worker hands to the window's thread: the matches in the
// order found, how many folders it has listed, whether it is done; and the
// other way, the window's request to stop. Both threads hold it through a
// shared_ptr, so a worker that outlives its search still writes to
// something that exists, and never to the window's state.
class SearchSink {
 public:
  explicit SearchSink(std::shared_ptr<WakeSignal> wake) : wake_(std::move(wake)) {}
  SearchSink(const SearchSink&) = delete;
  SearchSink& operator=(const SearchSink&) = delete;

  // The worker's side. `root` is the install root the match gives, if any.
  void Add(AnsiText path, std::optional<AnsiText> root = std::nullopt);
  void Listed(std::uint32_t foldersListed);
  void Finish();
  bool StopRequested() const { return stop_->load(std::memory_order_relaxed); }
  // The stop request itself, for threads of the work that may outlive the
  // work and this sink.
  const std::shared_ptr<StopFlag>& SharedStop() const { return stop_; }
  // Callbacks for SearchFiles that hand everything over here and stop when
  // asked to.
  SearchCallbacks Callbacks();

  // The window's side.
  void RequestStop() { stop_->store(true, std::memory_order_relaxed); }
  struct Batch {
    std::vector<AnsiText> paths;
    std::optional<AnsiText> root;  // given by the last of the paths
    std::uint32_t foldersListed = 0;
    bool finished = false;  // the paths are the last ones
  };
  // Everything handed over since the last call.
  Batch Take();

  // When the work runs on the window's own thread: called wherever the
  // work reports its count, so that the window's side can take what has
  // been handed over and handle messages there.
  std::function<void()> onListed;

 private:
  const std::shared_ptr<WakeSignal> wake_;
  const std::shared_ptr<StopFlag> stop_ = std::make_shared<StopFlag>(false);
  std::mutex mutex_;
  std::vector<AnsiText> paths_;
  std::optional<AnsiText> root_;
  std::uint32_t foldersListed_ = 0;
  bool finished_ = false;
};

// The listings of a search, run on the worker. It may use `ops` only for
// file system calls and must not capture anything of the window's thread.
using SearchWork = std::function<void(WindowsOps& ops, SearchSink& sink)>;

// Runs `work` on a worker thread while the calling (window's) thread waits
// for its results or for messages, dispatching messages as DrainMessages
// does. Hands what the worker finds to `window.found` here, in its order,
// and a root it has decided to `window.rootFound`.
// `window.stop` is asked before the start, after each match and after each
// round of messages; once it answers true the worker is told to stop and
// the call returns at once, without waiting for a listing still under way.
// `window.listed` hears the worker's count of listed folders before each
// wait. `ops` must outlive every worker. Before the work starts, `started`
// (if given) is handed a function that tells it to stop, which stays safe to
// call after the search has returned.
//
// When no thread can be started the work runs here, and between its
// listings the window's side does the same: it takes the matches, reports
// the count, asks `window.stop` and handles the messages waiting.
void SearchOffThread(WindowsOps& ops, SearchWork work, const SearchCallbacks& window,
                     const std::function<void(std::function<void()> stopWorker)>& started = {});

}  // namespace velmora
