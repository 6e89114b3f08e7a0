#include "platform/program_threads.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "tests/support/fake_windows.h"

namespace velmora {
namespace {

// Closing raises every stop, waits for a click's worker (it stops between
// two file operations) but for no lister, which may sit in a listing that
// never comes back.
TEST(ProgramThreads, ClosingWaitsForAClicksWorkerOnlyAndRaisesEveryStop) {
  FakeWindows windows;
  windows.AddDirectory("D:\\slow");
  windows.BlockListing("D:\\slow\\");
  ProgramThreads& threads = windows.Threads();
  const auto listerStop = std::make_shared<StopSignal>();
  const auto clickStop = std::make_shared<StopSignal>();
  ASSERT_TRUE(threads.Start(windows, ThreadJob::kLister, listerStop, [&windows](ThreadRecord& thread) {
    thread.SetInCall(true);
    windows.ListDirectory("D:\\slow\\");
    thread.SetInCall(false);
  }));
  // A click's worker between two file operations, woken by its stop.
  ASSERT_TRUE(threads.Start(windows, ThreadJob::kClick, clickStop, [clickStop](ThreadRecord&) {
    std::mutex mutex;
    std::condition_variable raised;
    const StopSignal::Waker waker(clickStop, [&] {
      const std::lock_guard<std::mutex> lock(mutex);
      raised.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    raised.wait(lock, [&] { return clickStop->Raised(); });
  }));
  ASSERT_TRUE(windows.AwaitBlockedListings(1));
  EXPECT_FALSE(threads.AwaitClicks(20));
  EXPECT_EQ(threads.StuckListers(), 0);  // inside a listing, but not told to stop

  threads.RaiseEveryStop();

  EXPECT_TRUE(listerStop->Raised());
  EXPECT_TRUE(threads.AwaitClicks(10000));
  EXPECT_EQ(threads.StuckListers(), 1);
  EXPECT_TRUE(threads.AnyRunning());
  windows.JoinWorkers();
  EXPECT_FALSE(threads.AnyRunning());
}

// A thread may end after the record that started it has gone (a purge's
// lister leaving once the operations of a test are gone): its end is still
// marked in memory that exists. AddressSanitizer sees it otherwise.
TEST(ProgramThreads, AThreadEndingAfterItsRecordHasGoneTouchesNothingFreed) {
  FakeWindows windows;
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  auto threads = std::make_unique<ProgramThreads>();
  ASSERT_TRUE(threads->Start(windows, ThreadJob::kLister, nullptr, [&](ThreadRecord&) {
    std::unique_lock<std::mutex> lock(mutex);
    released.wait(lock, [&] { return release; });
  }));
  threads.reset();
  {
    const std::lock_guard<std::mutex> lock(mutex);
    release = true;
  }
  released.notify_all();
  windows.JoinWorkers();
}

TEST(ProgramThreads, AThreadWindowsDoesNotStartIsNotRecordedAsRunning) {
  FakeWindows windows;
  windows.Fail(FakeOp::kStartWorker);
  EXPECT_FALSE(windows.Threads().Start(windows, ThreadJob::kClick, nullptr, [](ThreadRecord&) {}));
  EXPECT_FALSE(windows.Threads().AnyRunning());
  EXPECT_TRUE(windows.Threads().AwaitClicks(0));
}

}  // namespace
}  // namespace velmora
