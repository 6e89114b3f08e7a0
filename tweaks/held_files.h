#pragma once

#include <cstdint>
#include <functional>

#include "core/app.h"

namespace velmora {

// Virus scanners (火绒, 360, Defender) and search indexers open a file the
// moment it is written or renamed and let go of it a moment later. A file
// operation on the client's files that is held up only by such a hold is
// tried again after growing pauses, a little over a second in all, with the
// busy cursor showing. The click's work runs on a worker and the window
// answers meanwhile, but the user waits for the click to end with every
// control greyed; so all waits of one click share one budget of about two
// seconds, and once it is spent nothing waits any more, clean-up included.
// A file still held then is refused as before. Closing the window spends
// the budget at once: the work ends without waiting for anything.

// The pauses between tries of one operation, in milliseconds.
inline constexpr std::uint32_t kHeldFileDelaysMs[] = {25, 50, 100, 200, 300, 350};
// How long after its start one click may still pause.
inline constexpr std::uint32_t kClickBudgetMs = 2000;

// The budget of one click, on the clock of the Windows operations
// (TickCount, which wraps). Each handler that changes the client's files
// makes one at its start and hands it to every step that may wait.
class HeldFileBudget {
 public:
  // `stop`, when raised, spends the budget.
  explicit HeldFileBudget(WindowsOps& ops, const StopFlag* stop = nullptr);
  HeldFileBudget(const HeldFileBudget&) = delete;
  HeldFileBudget& operator=(const HeldFileBudget&) = delete;

  // Whether the deadline has passed.
  bool Spent();
  // Pauses for `milliseconds`, but not past the deadline; false, without
  // pausing, once it has passed.
  bool Pause(std::uint32_t milliseconds);

 private:
  // Milliseconds left until the deadline; 0 once it has passed.
  std::uint32_t Left();

  WindowsOps& ops_;
  const StopFlag* const stop_;
  std::uint32_t deadline_;
};

// Runs `attempt` (one file operation of app.ops) until it is done, is
// refused, or the pauses or the click's budget are used up; its last result.
FileResult RetryWhileHeld(App& app, HeldFileBudget& budget, const std::function<FileResult()>& attempt);

}  // namespace velmora
