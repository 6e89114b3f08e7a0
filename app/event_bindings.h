#pragma once

#include <array>

#include "core/app.h"

namespace velmora {

using Handler = void (*)(App&);

// Which control's event calls which handler. The drive chooser's event is
// the end of a selection; every other one is a click.
struct EventBinding {
  Control control;
  Handler handler;
};

extern const std::array<EventBinding, 6> kEventBindings;

// The handler bound to `control`, or null.
Handler HandlerOf(Control control);

}  // namespace velmora
