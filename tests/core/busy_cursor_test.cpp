// The one busy-cursor guard, as the drive search and the held-file wait use
// it: the SetBusy calls each nesting of stretches makes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/busy_cursor.h"
#include "discovery/drive_searches.h"
#include "tests/support/fake_controls.h"

namespace velmora {
namespace {

// A wait, with the search's cursor showing or not.
void Wait(FakeControls& controls) {
  UnlessAlreadyBusy alone(controls);
  BusyCursor busy(controls, alone);
}

TEST(BusyCursor, OnlyTheOutermostStretchShowsAndTakesOffTheCursor) {
  const struct {
    const char* name;
    std::function<void(FakeControls&, DriveSearches&)> run;
    std::vector<bool> busyLog;
  } cases[] = {
      {"a wait alone", [](FakeControls& c, DriveSearches&) { Wait(c); }, {true, false}},
      {"a wait inside a search leaves the search's cursor",
       [](FakeControls& c, DriveSearches& s) {
         BusyCursor search(c, s);
         Wait(c);
       },
       {true, false}},
      {"a search inside a search",
       [](FakeControls& c, DriveSearches& s) {
         BusyCursor outer(c, s);
         BusyCursor inner(c, s);
       },
       {true, false}},
      {"the window closes during a nested search: nothing touched after",
       [](FakeControls& c, DriveSearches& s) {
         BusyCursor outer(c, s);
         BusyCursor inner(c, s);
         s.Close();
       },
       {true}},
  };
  for (const auto& c : cases) {
    FakeControls controls;
    DriveSearches searches;
    c.run(controls, searches);
    EXPECT_EQ(controls.busyLog, c.busyLog) << c.name;
    EXPECT_EQ(searches.Running(), 0) << c.name;
  }
}

}  // namespace
}  // namespace velmora
