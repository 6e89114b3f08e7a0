#pragma once

#include <array>

#include "core/app.h"
#include "discovery/drive_searches.h"

namespace velmora {

using Handler = void (*)(App&);
// The drive chooser's handler is also handed the window's drive searches.
using DriveHandler = void (*)(App&, DriveSearches&);

// Which control's event calls which handler: one of the two is set. The
// drive chooser's event is the end of a selection; every other one is a
// click.
struct EventBinding {
  Control control;
  Handler handler = nullptr;
  DriveHandler driveHandler = nullptr;

  void Run(App& app, DriveSearches& searches) const {
    if (handler != nullptr) handler(app);
    if (driveHandler != nullptr) driveHandler(app, searches);
  }
};

extern const std::array<EventBinding, 6> kEventBindings;

// The binding of `control`, or null.
const EventBinding* BindingOf(Control control);

}  // namespace velmora
