#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace velmora {

// The drive searches of one window. They nest: a search handles messages
// while its worker lists, and a drive chosen meanwhile starts a search
// inside it. Each search takes the next number; a search whose number is no
// longer the latest has been superseded and stops, and every search stops
// once the window has closed. The window owns this and hands it to the
// drive handler.
class DriveSearches {
 public:
  // A search begins: the one it supersedes gives up its listings now rather
  // than once this one has returned. Returns the new search's number.
  std::uint32_t Begin() {
    StopLatestWorker();
    return ++latest_;
  }
  // True while search `number` is the latest and the window is open.
  bool Wanted(std::uint32_t number) const { return !closed_ && latest_ == number; }
  // `stopWorker` stops search `number`'s worker; kept while it is the latest.
  void SetWorkerStop(std::uint32_t number, std::function<void()> stopWorker) {
    if (Wanted(number)) stopLatestWorker_ = std::move(stopWorker);
  }

  // The window has been destroyed: every running search stops.
  void Close() {
    closed_ = true;
    StopLatestWorker();
  }
  bool Closed() const { return closed_; }

  // Searches running now, nested ones included. Enter is true for the
  // outermost, Leave once that has ended.
  bool Enter() { return running_++ == 0; }
  bool Leave() { return --running_ == 0; }
  int Running() const { return running_; }

 private:
  void StopLatestWorker() {
    if (stopLatestWorker_) stopLatestWorker_();
  }

  std::uint32_t latest_ = 0;
  bool closed_ = false;
  int running_ = 0;
  std::function<void()> stopLatestWorker_;
};

}  // namespace velmora
