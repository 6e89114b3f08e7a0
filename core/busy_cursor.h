#pragma once

#include "platform/controls.h"

namespace velmora {

// The busy cursor over work during which the window takes no input of its
// own: a drive search, a wait for a file another program holds. Such work
// nests (a click handled in a search's message drain may wait for a file),
// and only the outermost stretch shows the cursor and takes it off again.
// `Nesting` tells which stretch that is:
//   bool Enter();   // a stretch begins; true when it is the outermost
//   bool Leave();   // a stretch ends; true when it was the outermost
//   bool Closed();  // the window is gone: nothing may touch its controls
// DriveSearches counts the nested searches of one window; UnlessAlreadyBusy
// nests in whatever shows the cursor already.
template <typename Nesting>
class BusyCursor {
 public:
  BusyCursor(Controls& controls, Nesting& nesting) : controls_(controls), nesting_(nesting) {
    if (nesting_.Enter()) controls_.SetBusy(true);
  }
  ~BusyCursor() {
    if (nesting_.Leave() && !nesting_.Closed()) controls_.SetBusy(false);
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  Controls& controls_;
  Nesting& nesting_;
};

// A stretch that shows the busy cursor only when none shows yet, and takes
// off only the cursor it showed: a wait inside a drive search leaves the
// search's cursor to the search. It handles no message, so the window
// cannot close meanwhile.
class UnlessAlreadyBusy {
 public:
  explicit UnlessAlreadyBusy(const Controls& controls) : controls_(controls) {}
  bool Enter() { return shown_ = !controls_.Busy(); }
  bool Leave() const { return shown_; }
  bool Closed() const { return false; }

 private:
  const Controls& controls_;
  bool shown_ = false;
};

}  // namespace velmora
