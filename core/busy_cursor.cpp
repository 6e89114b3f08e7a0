/*
 * Counts nested busy stretches in the shared state; only the outermost one shows and hides the
 * cursor.
 */
#include "core/busy_cursor.h"

namespace velmora {

BusyCursor::BusyCursor(App& app) : app_(app) {
  if (app_.state.busyWaits++ == 0) app_.controls.SetBusy(true);
}

BusyCursor::~BusyCursor() {
  // Once the window is closing, its controls are left untouched.
  if (--app_.state.busyWaits == 0 && !app_.state.closing) app_.controls.SetBusy(false);
}

}  // namespace velmora
