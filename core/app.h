#pragma once

#include <atomic>
#include <cstdint>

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

// What every handler and step is given: the state, the controls and the
// Windows operations.
struct App {
  AppState& state;
  Controls& controls;
  WindowsOps& ops;
  // Raised when the window closes while a click's work runs: the work ends
  // at its next look, which comes between two file operations, never
  // inside one. None: nothing stops the work.
  const StopFlag* stop = nullptr;

  bool Stopped() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }
};

}  // namespace velmora
