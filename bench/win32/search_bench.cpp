// Velmora's SearchFiles alone, on the real Windows operations and without a
// window: how long the walk takes, and what it costs besides listing
// directories (drains of the message queue, allocations).
//
//   bench_search ROOT [PATTERNS]   PATTERNS defaults to system.yaml
#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/win32/bench_support.h"
#include "discovery/search_files.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows_ops.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velmora::bench {
namespace {

// The real operations, counting listings and drains and timing the gaps
// between drains: the longest gap bounds how long the window waits.
class CountingOps : public Win32WindowsOps {
 public:
  using Win32WindowsOps::Win32WindowsOps;

  std::unique_ptr<DirectoryListing> ListDirectory(const AnsiText& directory) override {
    ++listings;
    return Win32WindowsOps::ListDirectory(directory);
  }
  void DrainMessages() override {
    const double now = clock_.Milliseconds();
    if (now - lastDrain_ > longestGapMs) longestGapMs = now - lastDrain_;
    lastDrain_ = now;
    ++drains;
    Win32WindowsOps::DrainMessages();
  }
  void Finish() {
    const double now = clock_.Milliseconds();
    if (now - lastDrain_ > longestGapMs) longestGapMs = now - lastDrain_;
  }

  std::uint64_t listings = 0, drains = 0;
  double longestGapMs = 0;

 private:
  Stopwatch clock_;
  double lastDrain_ = 0;
};

}  // namespace
}  // namespace velmora::bench

int wmain(int argc, wchar_t** argv) {
  using namespace velmora;
  using namespace velmora::bench;
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: bench_search ROOT [PATTERNS]\n");
    return 2;
  }
  const AnsiText root = Cp936FromWide(argv[1]);
  const AnsiText patterns = argc == 3 ? Cp936FromWide(argv[2]) : AnsiText("system.yaml");
  CountingOps ops(ProgramDirectory());
  TextList results;
  // The program's thread has its message queue and display connection long
  // before a search; set them up here too, or the search's first drain pays
  // for them (tens of milliseconds under Wine).
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);

  const std::uint64_t allocationsBefore = allocations.load();
  const double cpuBefore = UserCpuMilliseconds();
  const Stopwatch clock;
  const std::int32_t count = SearchFiles(ops, root, patterns, results);
  const double ms = clock.Milliseconds();
  const double cpu = UserCpuMilliseconds() - cpuBefore;
  ops.Finish();
  PrintValue("ms", ms);
  PrintValue("user_cpu_ms", cpu);
  PrintCount("matches", static_cast<std::uint64_t>(count));
  PrintCount("listings", ops.listings);
  PrintCount("drains", ops.drains);
  PrintValue("longest_gap_ms", ops.longestGapMs);
  PrintCount("allocations", allocations.load() - allocationsBefore);
  return 0;
}
