#include "discovery/off_thread_search.h"

#include <new>
#include <utility>

#include "discovery/tick_interval.h"

namespace velmora {
namespace {

// The worker wakes the window's thread for matches and for its end only, not
// for every folder listed; the count of listed folders is looked at when a
// wait runs out, which is often enough for a status line updated a few times
// a second.
constexpr std::uint32_t kLongestWaitMs = 50;

// Without a worker, messages are handled this often between listings:
// looking at an empty queue costs tens of microseconds under Wine, too much
// to do after every folder of a whole drive.
constexpr std::uint32_t kInThreadDrainMs = 10;

// The window's side: takes what the worker handed over and passes it on.
class WindowSide {
 public:
  WindowSide(SearchSink& sink, const SearchCallbacks& window) : sink_(sink), window_(window) {}

  bool StopAsked() const { return window_.stop && window_.stop(); }

  // Passes on everything handed over so far. False once the search is over,
  // finished or stopped; a stop is passed on to the worker.
  bool TakeOver() {
    SearchSink::Batch batch = sink_.Take();
    for (AnsiText& path : batch.paths) {
      if (window_.found) window_.found(std::move(path));
      if (StopAsked()) return Stop();
    }
    if (batch.root && window_.rootFound) {
      window_.rootFound(std::move(*batch.root));
      if (StopAsked()) return Stop();
    }
    if (batch.finished) return false;
    if (window_.listed) window_.listed(batch.foldersListed);
    return true;
  }

  // After a round of messages.
  bool StillWanted() { return StopAsked() ? Stop() : true; }

 private:
  bool Stop() {
    sink_.RequestStop();
    return false;
  }

  SearchSink& sink_;
  const SearchCallbacks& window_;
};

}  // namespace

void SearchSink::Add(AnsiText path, std::optional<AnsiText> root) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    paths_.push_back(std::move(path));
    if (root) root_ = std::move(root);
  }
  wake_->Raise();
}

void SearchSink::Listed(std::uint32_t foldersListed) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    foldersListed_ = foldersListed;
  }
  if (onListed) onListed();
}

void SearchSink::Finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
  }
  wake_->Raise();
}

SearchCallbacks SearchSink::Callbacks() {
  SearchCallbacks callbacks;
  callbacks.found = [this](AnsiText path) { Add(std::move(path)); };
  callbacks.listed = [this](std::uint32_t foldersListed) { Listed(foldersListed); };
  callbacks.stop = [this] { return StopRequested(); };
  return callbacks;
}

SearchSink::Batch SearchSink::Take() {
  Batch batch;
  std::lock_guard<std::mutex> lock(mutex_);
  batch.paths.swap(paths_);
  batch.root.swap(root_);
  batch.foldersListed = foldersListed_;
  batch.finished = finished_;
  return batch;
}

void SearchOffThread(WindowsOps& ops, SearchWork work, const SearchCallbacks& window,
                     const std::function<void(std::function<void()> stopWorker)>& started) {
  if (window.stop && window.stop()) return;
  const std::shared_ptr<WakeSignal> wake = ops.MakeWakeSignal();
  const auto sink = std::make_shared<SearchSink>(wake);
  WindowSide side(*sink, window);

  if (started) started([sink] { sink->RequestStop(); });
  WindowsOps* const workerOps = &ops;
  auto run = [sink, work, workerOps] {
    // Memory running out midway ends the search as one that found no root,
    // rather than the whole program without a word.
    try {
      work(*workerOps, *sink);
    } catch (const std::bad_alloc&) {
    }
    sink->Finish();
  };
  if (!ops.Threads().Start(ops, ThreadJob::kSearch, sink->SharedStop(), [run](ThreadRecord&) { run(); })) {
    // No thread: the work runs here, and the window answers between its
    // listings.
    TickInterval drainInterval(ops, kInThreadDrainMs);
    sink->onListed = [&] {
      if (!drainInterval.Due() || !side.TakeOver()) return;
      ops.DrainMessages();
      side.StillWanted();
    };
    run();
    sink->onListed = nullptr;
    if (sink->StopRequested()) return;
  }

  for (;;) {
    if (!side.TakeOver()) return;
    ops.WaitForSignalOrMessages(*wake, kLongestWaitMs);
    if (!side.StillWanted()) return;
  }
}

}  // namespace velmora
