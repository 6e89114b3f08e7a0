#pragma once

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
};

}  // namespace velmora
