// The window's side of a search whose listings run on a worker.
#include "discovery/off_thread_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_windows.h"
#include "tests/support/text_list_entries.h"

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
  }
  FakeWindows windows;
  TextList results;
};

TEST_F(OffThreadSearchTest, ResultsArriveInOrderAcrossBatches) {
  results.Append("earlier");
  std::int32_t appendedWhileHanging = -1;
  int roundsWhileHanging = 0;
  windows.onDrain = [&] {
    // From the second round that finds the listing hanging on, everything
    // handed over before it is here, and nothing after it.
    if (!windows.ListingBlocked() || ++roundsWhileHanging < 2) return;
    appendedWhileHanging = results.Size();
    windows.onDrain = nullptr;
    windows.ReleaseListings();
  };
  const std::int32_t count =
      SearchOffThread(windows, AroundAHangingListing(Numbered(0, 3000), Numbered(3000, 6000)), results, {});
  EXPECT_EQ(appendedWhileHanging, 3001);
  Paths expected{"earlier"};
  for (const AnsiText& path : Numbered(0, 6000)) expected.push_back(path);
  EXPECT_EQ(Entries(results), expected);
  EXPECT_EQ(count, 6001);
}

TEST_F(OffThreadSearchTest, HandlersRunWhileAListingHangsAndAStopReturnsAtOnce) {
  bool stop = false;
  int roundsWhileHanging = 0;
  windows.onDrain = [&] {
    // Messages keep being handled while the worker cannot move.
    if (windows.ListingBlocked() && ++roundsWhileHanging == 20) stop = true;
  };
  SearchHooks hooks;
  hooks.stop = [&] { return stop; };
  SearchOffThread(windows, AroundAHangingListing(Numbered(0, 2), Numbered(2, 4)), results, hooks);
  // Back without the listing having come back.
  EXPECT_TRUE(windows.ListingBlocked());
  EXPECT_EQ(roundsWhileHanging, 20);
  windows.JoinWorkers();
  // What the worker finds once its listing returns goes nowhere.
  EXPECT_EQ(Entries(results), Numbered(0, 2));
}

TEST_F(OffThreadSearchTest, AStopAfterAnAppendTakesNothingMoreOfTheBatch) {
  windows.ReleaseListings();
  SearchHooks hooks;
  hooks.stop = [&] { return results.Size() == 5; };
  SearchOffThread(windows, AroundAHangingListing(Numbered(0, 10), {}), results, hooks);
  EXPECT_EQ(Entries(results), Numbered(0, 5));
}

TEST_F(OffThreadSearchTest, WithoutAThreadTheWorkRunsHere) {
  windows.ReleaseListings();
  windows.Fail(FakeOp::kStartWorker);
  const std::int32_t count =
      SearchOffThread(windows, AroundAHangingListing(Numbered(0, 2), Numbered(2, 4)), results, {});
  EXPECT_EQ(Entries(results), Numbered(0, 4));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(windows.workersStarted, 0);
}

TEST_F(OffThreadSearchTest, StoppedBeforeItStartsStartsNoWorker) {
  SearchHooks hooks;
  hooks.stop = [] { return true; };
  SearchOffThread(windows, AroundAHangingListing(Numbered(0, 2), {}), results, hooks);
  EXPECT_EQ(windows.workersStarted, 0);
  EXPECT_EQ(results.Size(), 0);
}

}  // namespace
}  // namespace velmora
