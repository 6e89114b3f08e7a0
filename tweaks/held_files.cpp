#include "tweaks/held_files.h"

#include "core/busy_cursor.h"

namespace velmora {

bool RetryWhileHeld(App& app, const std::function<bool()>& attempt) {
  if (attempt()) return true;
  if (!app.ops.LastFailureHeld()) return false;
  // The window answers nothing meanwhile, as during any file operation:
  // another click must not start on the same files halfway through.
  BusyCursor busy(app);
  for (std::uint32_t delay : kHeldFileDelaysMs) {
    app.ops.Sleep(delay);
    if (attempt()) return true;
    if (!app.ops.LastFailureHeld()) return false;
  }
  return false;
}

}  // namespace velmora
