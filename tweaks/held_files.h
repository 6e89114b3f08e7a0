#pragma once

#include <cstdint>
#include <functional>

#include "core/app.h"

namespace velmora {

// Virus scanners (火绒, 360, Defender) and search indexers open a file the
// moment it is written or renamed and let go of it a moment later. A file
// operation on the client's files that fails only because of such a hold
// is tried again after growing pauses, a little over a second in all, with
// the busy cursor showing; a file held for longer is refused as before.

// The pauses between tries, in milliseconds.
inline constexpr std::uint32_t kHeldFileDelaysMs[] = {25, 50, 100, 200, 300, 350};

// Runs `attempt` (one file operation of app.ops) until it is done, is
// refused, or the pauses are used up; its last result.
FileResult RetryWhileHeld(App& app, const std::function<FileResult()>& attempt);

}  // namespace velmora
