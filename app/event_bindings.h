#pragma once

#include <array>
#include <optional>

#include "core/app.h"
#include "core/click_work.h"
#include "discovery/drive_searches.h"

namespace velmora {

using Handler = void (*)(App&);
// The drive chooser's handler is also handed the window's drive searches.
using DriveHandler = void (*)(App&, DriveSearches&);

// Which control's event calls which handler: one of the three is set. The
// drive chooser's event is the end of a selection; every other one is a
// click.
struct EventBinding {
  Control control = Control::按钮1;
  // Touches only the controls: runs on the window's thread.
  Handler handler = nullptr;
  DriveHandler driveHandler = nullptr;
  // Works on files: runs on a click's worker (RunClick).
  ClickHandler clickHandler = nullptr;
  // The box a click's work shows when memory runs out on its worker.
  std::optional<Refusal> outOfMemory;

  // Nothing runs while a click's work runs: the controls are greyed then,
  // and a message that slips through starts nothing either.
  void Run(App& app, DriveSearches& searches, ClickWorks& clicks) const {
    if (clicks.Running()) return;
    if (handler != nullptr) handler(app);
    if (driveHandler != nullptr) driveHandler(app, searches);
    if (clickHandler != nullptr) RunClick(app, clicks, clickHandler, outOfMemory);
  }
};

// Rows of the table below, by where the handler runs.
inline EventBinding OnWindowThread(Control control, Handler handler) {
  EventBinding binding;
  binding.control = control;
  binding.handler = handler;
  return binding;
}
inline EventBinding OnDriveChosen(Control control, DriveHandler handler) {
  EventBinding binding;
  binding.control = control;
  binding.driveHandler = handler;
  return binding;
}
inline EventBinding OnClickWorker(Control control, ClickHandler handler,
                                  std::optional<Refusal> outOfMemory = std::nullopt) {
  EventBinding binding;
  binding.control = control;
  binding.clickHandler = handler;
  binding.outOfMemory = outOfMemory;
  return binding;
}

extern const std::array<EventBinding, 6> kEventBindings;

// The binding of `control`, or null.
const EventBinding* BindingOf(Control control);

}  // namespace velmora
