#include "tweaks/held_files.h"

#include "core/busy_cursor.h"

namespace velmora {

FileResult RetryWhileHeld(App& app, const std::function<FileResult()>& attempt) {
  FileResult result = attempt();
  if (result != FileResult::kHeld) return result;
  // The window answers nothing meanwhile, as during any file operation:
  // another click must not start on the same files halfway through.
  UnlessAlreadyBusy alone(app.controls);
  BusyCursor busy(app.controls, alone);
  for (std::uint32_t delay : kHeldFileDelaysMs) {
    app.ops.Sleep(delay);
    result = attempt();
    if (result != FileResult::kHeld) break;
  }
  return result;
}

}  // namespace velmora
