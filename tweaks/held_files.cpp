#include "tweaks/held_files.h"

#include <algorithm>

#include "core/busy_cursor.h"

namespace velmora {

HeldFileBudget::HeldFileBudget(WindowsOps& ops, const StopFlag* stop)
    : ops_(ops), stop_(stop), deadline_(ops.TickCount() + kClickBudgetMs) {}

std::uint32_t HeldFileBudget::Left() {
  if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) return 0;
  // Read as a signed difference, the clock may wrap in between.
  const auto left = static_cast<std::int32_t>(deadline_ - ops_.TickCount());
  return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

bool HeldFileBudget::Spent() { return Left() == 0; }

bool HeldFileBudget::Pause(std::uint32_t milliseconds) {
  const std::uint32_t left = Left();
  if (left == 0) return false;
  ops_.Sleep(std::min(milliseconds, left));
  return true;
}

FileResult RetryWhileHeld(App& app, HeldFileBudget& budget, const std::function<FileResult()>& attempt) {
  FileResult result = attempt();
  if (result != FileResult::kHeld || budget.Spent()) return result;
  // The window answers nothing meanwhile, as during any file operation:
  // another click must not start on the same files halfway through.
  UnlessAlreadyBusy alone(app.controls);
  BusyCursor busy(app.controls, alone);
  for (std::uint32_t delay : kHeldFileDelaysMs) {
    if (!budget.Pause(delay)) break;
    result = attempt();
    if (result != FileResult::kHeld) break;
  }
  return result;
}

}  // namespace velmora
