/*
 * Keeps a registry of the program's threads so that closing can raise their stops, wait for click
 * work and count threads still running. Start records a thread before launching it. The launched
 * work then marks its end through an object whose destructor runs when the work returns or throws.
 * Ended clears running_ under the registry mutex and wakes AwaitClicks. The registry sits in a
 * shared_ptr that every thread captures, so a thread ending after ProgramThreads is gone still
 * writes into live memory. Every query takes the same mutex and counts only records whose running_
 * is still true.
 */
#include "platform/program_threads.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/windows_ops.h"

namespace velmora {

bool ProgramThreads::Start(WindowsOps& ops, ThreadJob job, std::shared_ptr<StopSignal> stop,
                           std::function<void(ThreadRecord&)> work) {
  auto record = std::make_shared<ThreadRecord>(job, std::move(stop));
  {
    const std::lock_guard<std::mutex> lock(registry_->mutex);
    auto& records = registry_->records;
    // Ended records are pruned only here, on the next Start, so the list holds running threads
    // plus those that ended since then.
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const std::shared_ptr<ThreadRecord>& r) { return !r->running_.load(); }),
                  records.end());
    // The record is added before the thread exists, so a RaiseEveryStop or count made before the
    // launch already sees it as running.
    records.push_back(record);
  }
  const bool started = ops.StartWorker([registry = registry_, record, work = std::move(work)] {
    // Told even when the work ends by an exception.
    struct EndMark {
      Registry& registry;
      ThreadRecord& record;
      ~EndMark() { registry.Ended(record); }
    } endMark{*registry, *record};
    work(*record);
  });
  // When no thread was started, the record is marked ended at once so that AwaitClicks and the
  // counts do not treat it as running.
  if (!started) registry_->Ended(*record);
  return started;
}

void ProgramThreads::Registry::Ended(ThreadRecord& record) {
  {
    const std::lock_guard<std::mutex> lock(mutex);
    // The store is made under the mutex so that AwaitClicks cannot test its predicate between the
    // store and the notify and then sleep through the wake.
    record.running_.store(false);
  }
  ended.notify_all();
}

void ProgramThreads::RaiseEveryStop() {
  const std::lock_guard<std::mutex> lock(registry_->mutex);
  for (const std::shared_ptr<ThreadRecord>& record : registry_->records) {
    // Records without a stop are skipped.
    if (record->stop_) record->stop_->Raise();
  }
}

bool ProgramThreads::AwaitClicks(std::uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(registry_->mutex);
  const auto& records = registry_->records;
  // Returns the predicate's value. It is false when the timeout passes with a click thread still
  // running; a timeout of 0 only checks once.
  return registry_->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    return std::none_of(records.begin(), records.end(), [](const std::shared_ptr<ThreadRecord>& r) {
      return r->job_ == ThreadJob::kClick && r->running_.load();
    });
  });
}

template <typename Predicate>
int ProgramThreads::Count(Predicate predicate) const {
  const std::lock_guard<std::mutex> lock(registry_->mutex);
  const auto& records = registry_->records;
  return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const std::shared_ptr<ThreadRecord>& r) {
    return r->running_.load() && predicate(*r);
  }));
}

bool ProgramThreads::AnyRunning() const {
  return Count([](const ThreadRecord&) { return true; }) > 0;
}

int ProgramThreads::StuckListers() const {
  return Count([](const ThreadRecord& r) {
    // A lister counts as stuck only while it is marked inside a call and its stop has been raised.
    return r.job_ == ThreadJob::kLister && r.inCall_.load() && Raised(r.stop_);
  });
}

int ProgramThreads::RunningListers() const {
  return Count([](const ThreadRecord& r) { return r.job_ == ThreadJob::kLister; });
}

}  // namespace velmora
