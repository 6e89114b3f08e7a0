#pragma once

#include <cstdint>

#include "platform/windows_ops.h"

namespace velmora {

// Dispatches every message waiting in the UI thread's queue, so that the
// window repaints and answers while a search runs. Any handler may run
// nested inside it.
void DrainMessages(WindowsOps& ops);

// A search drains when this much time has passed since its last drain rather
// than after every entry: looking at an empty queue costs tens of
// microseconds under Wine, which adds up to seconds over a whole drive.
constexpr std::uint32_t kDrainIntervalMs = 10;

}  // namespace velmora
