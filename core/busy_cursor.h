#pragma once

#include "core/app.h"

namespace velmora {

// The busy cursor, from the start of the outermost of nested waits (drive
// searches, and waits for a file another program holds) to its end. Once
// the window is gone nothing touches the controls.
class BusyCursor {
 public:
  explicit BusyCursor(App& app);
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  App& app_;
};

}  // namespace velmora
