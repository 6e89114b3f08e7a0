#include "platform/program_threads.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/windows_ops.h"

namespace velmora {

bool ProgramThreads::Start(WindowsOps& ops, ThreadJob job, std::shared_ptr<StopFlag> stop,
                           std::function<void(ThreadRecord&)> work) {
  auto record = std::make_shared<ThreadRecord>(job, std::move(stop));
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [](const std::shared_ptr<ThreadRecord>& r) { return !r->running_.load(); }),
                   records_.end());
    records_.push_back(record);
  }
  const bool started = ops.StartWorker([this, record, work = std::move(work)] {
    // Told even when the work ends by an exception.
    struct EndMark {
      ProgramThreads& threads;
      ThreadRecord& record;
      ~EndMark() { threads.Ended(record); }
    } endMark{*this, *record};
    work(*record);
  });
  if (!started) Ended(*record);
  return started;
}

void ProgramThreads::Ended(ThreadRecord& record) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    record.running_.store(false);
  }
  ended_.notify_all();
}

void ProgramThreads::RaiseEveryStop() {
  const std::lock_guard<std::mutex> lock(mutex_);
  for (const std::shared_ptr<ThreadRecord>& record : records_) {
    if (record->stop_) record->stop_->store(true);
  }
}

bool ProgramThreads::AwaitClicks(std::uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    return std::none_of(records_.begin(), records_.end(), [](const std::shared_ptr<ThreadRecord>& r) {
      return r->job_ == ThreadJob::kClick && r->running_.load();
    });
  });
}

template <typename Predicate>
int ProgramThreads::Count(Predicate predicate) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const std::shared_ptr<ThreadRecord>& r) {
    return r->running_.load() && predicate(*r);
  }));
}

bool ProgramThreads::AnyRunning() const {
  return Count([](const ThreadRecord&) { return true; }) > 0;
}

int ProgramThreads::StuckListers() const {
  return Count([](const ThreadRecord& r) {
    return r.job_ == ThreadJob::kLister && r.inCall_.load() && Raised(r.stop_);
  });
}

int ProgramThreads::RunningListers() const {
  return Count([](const ThreadRecord& r) { return r.job_ == ThreadJob::kLister; });
}

}  // namespace velmora
