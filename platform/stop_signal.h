#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace velmora {

// A stop raised from one thread (the window's, or a walk's) and looked at,
// or waited for, by others. Raising it wakes whoever waits for it: a wait
// registers a waker (Wakes), which Raise calls; so no thread looks at a
// clock to notice a stop.
class StopSignal {
 public:
  StopSignal() = default;
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  void Raise() {
    const std::lock_guard<std::mutex> lock(mutex_);
    raised_.store(true);
    // Called under the lock: a waker being forgotten (its owner going
    // away) waits until it has been called.
    for (const auto& waker : wakers_) waker.second();
  }
  // Read in one order with every other thread's stores: a thread that marks
  // itself inside a call and then finds no stop is seen inside it by
  // whoever raised the stop before looking.
  bool Raised() const { return raised_.load(); }

  // While it lives, `wake` is called when the stop is raised. A waker takes
  // the lock its waiters wait under before it notifies them, and waiters
  // look at Raised() under that lock, so no raise goes unseen.
  class Waker {
   public:
    Waker(std::shared_ptr<StopSignal> stop, std::function<void()> wake) : stop_(std::move(stop)) {
      if (!stop_) return;
      const std::lock_guard<std::mutex> lock(stop_->mutex_);
      id_ = ++stop_->lastId_;
      stop_->wakers_.emplace_back(id_, std::move(wake));
    }
    ~Waker() {
      if (!stop_) return;
      const std::lock_guard<std::mutex> lock(stop_->mutex_);
      auto& wakers = stop_->wakers_;
      for (auto it = wakers.begin(); it != wakers.end(); ++it) {
        if (it->first == id_) {
          wakers.erase(it);
          break;
        }
      }
    }
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;

   private:
    const std::shared_ptr<StopSignal> stop_;
    std::uint64_t id_ = 0;
  };

 private:
  std::atomic<bool> raised_{false};
  std::mutex mutex_;
  std::uint64_t lastId_ = 0;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> wakers_;
};

inline bool Raised(const std::shared_ptr<StopSignal>& stop) { return stop && stop->Raised(); }

}  // namespace velmora
