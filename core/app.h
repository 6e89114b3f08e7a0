#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/ansi_text.h"
#include "platform/controls.h"
#include "platform/windows_ops.h"

namespace velmora {

// The program-wide state, from start-up to exit.
struct AppState {
  // The game's install root: the folder holding LeagueClient.
  AnsiText installRoot;
  // Every "system.yaml" found by any search of this run, in the order found.
  TextList foundFiles;
  // Size of foundFiles after the latest search.
  std::int32_t foundCount = 0;
};

// A count that a click's work raises from any of its threads and that the
// window's thread shows while it runs: the logs a purge has deleted so far.
class WorkCount {
 public:
  // A new count begins; each begins anew on the window.
  void Begin() {
    count_.store(0);
    round_.fetch_add(1);
    counting_.store(true);
  }
  void Add(std::int32_t n) { count_.fetch_add(n, std::memory_order_relaxed); }
  // Before the step shows its own text.
  void End() { counting_.store(false); }

  bool Counting() const { return counting_.load(); }
  std::uint32_t Round() const { return round_.load(); }
  std::int32_t Count() const { return count_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> counting_{false};
  std::atomic<std::uint32_t> round_{0};
  std::atomic<std::int32_t> count_{0};
};

// What every handler and step is given: the state, the controls and the
// Windows operations.
struct App {
  AppState& state;
  Controls& controls;
  WindowsOps& ops;
  // Raised when the window closes while a click's work runs: the work ends
  // at its next look, which comes between two file operations, never
  // inside one. None: nothing stops the work.
  std::shared_ptr<StopSignal> stop = nullptr;
  // Where a click's work counts what the window shows while it runs, if
  // anywhere.
  WorkCount* count = nullptr;

  bool Stopped() const { return Raised(stop); }
};

}  // namespace velmora
