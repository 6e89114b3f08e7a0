#include "discovery/off_thread_search.h"

#include <utility>

namespace velmora {
namespace {

// The worker wakes the window's thread for matches and for its end only, not
// for every folder listed; the count of listed folders is looked at when a
// wait runs out, which is often enough for a status line updated a few times
// a second.
constexpr std::uint32_t kLongestWaitMs = 50;

}  // namespace

void SearchSink::Add(AnsiText path) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    paths_.push_back(std::move(path));
  }
  wake_->Raise();
}

void SearchSink::Listed(std::uint32_t directoriesListed) {
  std::lock_guard<std::mutex> lock(mutex_);
  directoriesListed_ = directoriesListed;
}

void SearchSink::Finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
  }
  wake_->Raise();
}

SearchSink::Batch SearchSink::Take() {
  Batch batch;
  std::lock_guard<std::mutex> lock(mutex_);
  batch.paths.swap(paths_);
  batch.directoriesListed = directoriesListed_;
  batch.finished = finished_;
  return batch;
}

std::int32_t SearchOffThread(WindowsOps& ops, SearchWork work, TextList& results, const SearchHooks& hooks,
                             const std::function<void(std::function<void()> stopWorker)>& started) {
  auto stopAsked = [&] { return hooks.stop && hooks.stop(); };
  if (stopAsked()) return results.Size();

  const std::shared_ptr<WakeSignal> wake = ops.MakeWakeSignal();
  const auto sink = std::make_shared<SearchSink>(wake);
  WindowsOps* const workerOps = &ops;
  auto run = [sink, work, workerOps] {
    work(*workerOps, *sink);
    sink->Finish();
  };
  // Without a thread the search still works, as it always did, on this one.
  if (!ops.StartWorker(run)) run();
  if (started) started([sink] { sink->RequestStop(); });

  for (;;) {
    SearchSink::Batch batch = sink->Take();
    for (AnsiText& path : batch.paths) {
      results.Append(std::move(path));
      if (stopAsked()) {
        sink->RequestStop();
        return results.Size();
      }
    }
    if (batch.finished) return results.Size();
    if (hooks.progress) hooks.progress(batch.directoriesListed);
    ops.WaitForSignalOrMessages(*wake, kLongestWaitMs);
    if (stopAsked()) {
      sink->RequestStop();
      return results.Size();
    }
  }
}

}  // namespace velmora
