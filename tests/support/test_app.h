#pragma once

#include "core/app.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_windows.h"

namespace velmora {

// A whole program without Windows: state, controls and Windows operations
// from the stand-ins, ready to hand to any handler.
struct TestApp {
  AppState state;
  FakeControls controls;
  FakeWindows windows;
  App app{state, controls, windows};
};

}  // namespace velmora
