// The window's side of a search whose listings run on a worker.
#include "discovery/off_thread_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fake_windows.h"

namespace velmora {
namespace {

using Paths = std::vector<AnsiText>;

Paths Numbered(int from, int to) {
  Paths out;
  for (int i = from; i < to; ++i) out.push_back("D:\\" + std::to_string(i));
  return out;
}

// Hands over `first`, then hangs in a listing of D:\hang\, then hands over
// `second`.
SearchWork AroundAHangingListing(Paths first, Paths second) {
  return [first, second](WindowsOps& ops, SearchSink& sink) {
    for (const AnsiText& path : first) sink.Add(path);
    ops.ListDirectory("D:\\hang\\");
    if (sink.StopRequested()) return;
    for (const AnsiText& path : second) sink.Add(path);
  };
}

class OffThreadSearchTest : public ::testing::Test {
 protected:
  OffThreadSearchTest() {
    windows.AddDrive('D');
    windows.AddDirectory("D:\\hang");
    windows.BlockListing("D:\\hang\\");
    window.found = [this](AnsiText path) { results.push_back(std::move(path)); };
  }
  FakeWindows windows;
  Paths results;
  SearchCallbacks window;
};

TEST_F(OffThreadSearchTest, ResultsArriveInOrderAcrossBatches) {
  std::size_t appendedWhileHanging = 0;
  int roundsWhileHanging = 0;
  windows.onDrain = [&] {
    // From the second round that finds the listing hanging on, everything
    // handed over before it is here, and nothing after it.
    if (!windows.ListingBlocked() || ++roundsWhileHanging < 2) return;
    appendedWhileHanging = results.size();
    windows.onDrain = nullptr;
    windows.ReleaseListings();
  };
  SearchOffThread(windows, AroundAHangingListing(Numbered(0, 3000), Numbered(3000, 6000)), window);
  EXPECT_EQ(appendedWhileHanging, 3000u);
  EXPECT_EQ(results, Numbered(0, 6000));
}

TEST_F(OffThreadSearchTest, HandlersRunWhileAListingHangsAndAStopReturnsAtOnce) {
  bool stop = false;
  int roundsWhileHanging = 0;
  windows.onDrain = [&] {
    // Messages keep being handled while the worker cannot move.
    if (windows.ListingBlocked() && ++roundsWhileHanging == 20) stop = true;
  };
  window.stop = [&] { return stop; };
  SearchOffThread(windows, AroundAHangingListing(Numbered(0, 2), Numbered(2, 4)), window);
  // Back without the listing having come back.
  EXPECT_TRUE(windows.ListingBlocked());
  EXPECT_EQ(roundsWhileHanging, 20);
  windows.JoinWorkers();
  // What the worker finds once its listing returns goes nowhere.
  EXPECT_EQ(results, Numbered(0, 2));
}

TEST_F(OffThreadSearchTest, AStopAfterAMatchTakesNothingMoreOfTheBatch) {
  windows.ReleaseListings();
  window.stop = [&] { return results.size() == 5; };
  SearchOffThread(windows, AroundAHangingListing(Numbered(0, 10), {}), window);
  EXPECT_EQ(results, Numbered(0, 5));
}

TEST_F(OffThreadSearchTest, StoppedBeforeItStartsStartsNoWorker) {
  window.stop = [] { return true; };
  SearchOffThread(windows, AroundAHangingListing(Numbered(0, 2), {}), window);
  EXPECT_EQ(windows.workersStarted, 0);
  EXPECT_TRUE(results.empty());
}

// A search of D:\ whose every folder holds a match, run as the work.
SearchWork SearchOfD() {
  return [](WindowsOps& ops, SearchSink& sink) { SearchFiles(ops, "D:\\", "system.yaml", sink.Callbacks()); };
}

// Without a thread the work runs on the window's thread, which still
// answers between listings: messages are handled, the matches so far and
// the count have arrived there, and a stop decided by a message ends the
// search.
TEST_F(OffThreadSearchTest, WithoutAThreadTheWindowAnswersBetweenListings) {
  windows.ReleaseListings();
  windows.Fail(FakeOp::kStartWorker);
  for (int i = 0; i < 20; ++i) windows.AddFile("D:\\" + std::to_string(100 + i) + "\\system.yaml");
  std::vector<std::size_t> matchesAtDrains;
  std::vector<std::uint32_t> countsTold;
  windows.onDrain = [&] { matchesAtDrains.push_back(results.size()); };
  window.listed = [&](std::uint32_t foldersListed) { countsTold.push_back(foldersListed); };
  SearchOffThread(windows, SearchOfD(), window);
  EXPECT_EQ(windows.workersStarted, 0);
  EXPECT_EQ(results.size(), 20u);
  // Messages were handled while the search went on, not only at its end.
  ASSERT_GE(matchesAtDrains.size(), 5u);
  EXPECT_NE(std::count_if(matchesAtDrains.begin(), matchesAtDrains.end(), [](std::size_t n) { return n > 0 && n < 20; }),
            0);
  // The window heard the count grow, not only its final value.
  ASSERT_GE(countsTold.size(), 2u);
  EXPECT_LT(countsTold.front(), countsTold.back());

  // A message handled there ends the search: nothing more is listed.
  FakeWindows world;
  world.Fail(FakeOp::kStartWorker);
  for (int i = 0; i < 20; ++i) world.AddFile("D:\\" + std::to_string(100 + i) + "\\system.yaml");
  bool stop = false;
  std::size_t listedAtStop = 0;
  world.onDrain = [&] {
    stop = true;
    listedAtStop = world.listedDirectories.size();
    world.onDrain = nullptr;
  };
  SearchCallbacks stopping;
  stopping.stop = [&] { return stop; };
  SearchOffThread(world, SearchOfD(), stopping);
  ASSERT_TRUE(stop);
  EXPECT_EQ(world.listedDirectories.size(), listedAtStop);
  EXPECT_LT(listedAtStop, 21u);
}

// Memory running out in the middle of a search ends that search as one
// without a root, with what it handed over before, on a worker or on the
// window's own thread; the program goes on.
TEST_F(OffThreadSearchTest, MemoryRunningOutEndsTheSearchAndNotTheProgram) {
  windows.ReleaseListings();
  for (const bool worker : {true, false}) {
    results.clear();
    windows.Fail(FakeOp::kStartWorker, !worker);
    std::optional<AnsiText> root;
    window.rootFound = [&](AnsiText found) { root = std::move(found); };
    SearchWork work = [](WindowsOps&, SearchSink& sink) {
      sink.Add("D:\\a\\system.yaml");
      throw std::bad_alloc();
    };
    SearchOffThread(windows, work, window);
    windows.JoinWorkers();
    EXPECT_EQ(results, Paths{"D:\\a\\system.yaml"}) << worker;
    EXPECT_FALSE(root.has_value()) << worker;
  }
}

// The root the worker decided arrives after the match that gives it.
TEST_F(OffThreadSearchTest, TheRootArrivesWithItsMatch) {
  windows.ReleaseListings();
  Paths events;
  window.found = [&](AnsiText path) { events.push_back("found " + path); };
  window.rootFound = [&](AnsiText root) { events.push_back("root " + root); };
  SearchWork work = [](WindowsOps&, SearchSink& sink) {
    sink.Add("D:\\LeagueClient\\system.yaml");
    sink.Add("D:\\LOL\\LeagueClient\\system.yaml", AnsiText("D:\\LOL"));
  };
  SearchOffThread(windows, work, window);
  EXPECT_EQ(events, (Paths{"found D:\\LeagueClient\\system.yaml", "found D:\\LOL\\LeagueClient\\system.yaml",
                           "root D:\\LOL"}));
}

}  // namespace
}  // namespace velmora
