#pragma once

#include <cstdint>
#include <functional>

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
  // Size of foundFiles as returned by the latest search.
  std::int32_t foundCount = 0;

  // Drive searches nest inside each other's message drain. Each selection
  // takes the next number; a search whose number is no longer the latest has
  // been superseded and stops.
  std::uint32_t latestSearch = 0;
  // Set once the main window is destroyed: every running search stops.
  bool closing = false;
  // Drive searches and waits for a held file running now, nested ones
  // included: the busy cursor shows while any runs.
  std::int32_t busyWaits = 0;
  // Tells the worker of the latest search to stop: a search that supersedes
  // it calls this at its start, since the superseded one only returns once
  // the nested one has.
  std::function<void()> stopLatestWorker;
};

// What every handler and step is given: the state, the controls and the
// Windows operations.
struct App {
  AppState& state;
  Controls& controls;
  WindowsOps& ops;
};

}  // namespace velmora
