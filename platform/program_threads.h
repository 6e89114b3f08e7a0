#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/stop_signal.h"

namespace velmora {

class WindowsOps;

// What a thread of the program does, which decides how closing treats it.
enum class ThreadJob {
  kSearch,  // a drive search's worker: lists, changes nothing
  kLister,  // lists folders ahead of a walk: changes nothing
  kClick,   // a click's work, or a lister deleting files for it: changes
            // files, and looks at its stop between two changes
};

// One thread of the program, shared by the thread and the registry.
class ThreadRecord {
 public:
  ThreadRecord(ThreadJob job, std::shared_ptr<StopSignal> stop) : job_(job), stop_(std::move(stop)) {}
  ThreadRecord(const ThreadRecord&) = delete;
  ThreadRecord& operator=(const ThreadRecord&) = delete;

  // Marks the stretch of one call that may not come back (a listing of a
  // sleeping network drive, say): a thread still inside one after its stop
  // is stuck.
  void SetInCall(bool inCall) { inCall_.store(inCall); }

 private:
  friend class ProgramThreads;
  const ThreadJob job_;
  const std::shared_ptr<StopSignal> stop_;
  std::atomic<bool> running_{true};
  std::atomic<bool> inCall_{false};
};

// Every thread the program has started, with the stop each obeys. Closing
// raises every stop, waits a short while for a click's threads only (its
// worker and the purge's listers, which stop between two file operations),
// and knows whether any thread still runs.
// Kept by the Windows operations. A thread that ends after this record has
// gone (a lister leaving once the operations of a test are gone) still
// marks its end in something that exists: the threads share it.
class ProgramThreads {
 public:
  // Starts `work` on a thread of its own through `ops`; false when Windows
  // starts no thread.
  bool Start(WindowsOps& ops, ThreadJob job, std::shared_ptr<StopSignal> stop,
             std::function<void(ThreadRecord&)> work);

  void RaiseEveryStop();
  // Waits up to `timeoutMs` until no click's thread runs; true when none does.
  bool AwaitClicks(std::uint32_t timeoutMs);
  bool AnyRunning() const;
  // Listers still inside a listing after their stop.
  int StuckListers() const;
  // Listers not yet ended, stuck or not.
  int RunningListers() const;

 private:
  struct Registry {
    mutable std::mutex mutex;
    std::condition_variable ended;
    std::vector<std::shared_ptr<ThreadRecord>> records;  // running ones, and some just ended

    void Ended(ThreadRecord& record);
  };
  template <typename Predicate>
  int Count(Predicate predicate) const;

  const std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
};

}  // namespace velmora
