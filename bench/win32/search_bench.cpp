// Velmora's drive search as the program runs it, without a window: the
// listings on a worker thread, the matches handed to this thread, which
// waits for them while handling its messages.
//
//   bench_search walk ROOT    the walk of the whole tree below ROOT, every
//                             system.yaml (the cost of the walk itself)
//   bench_search drive ROOT   the drive search: the usual places, then the
//                             walk up to the first match in a LeagueClient
//                             folder; prints the root it gives
//   bench_search here ROOT    as walk, on this thread without a worker: what
//                             the worker and the handing over cost
//   bench_search thread ROOT  as here, on a thread of its own that this one
//                             waits for: what the second thread alone costs
//
// walk, here and thread take the number of listers as a third argument
// (default: the program's choice for the drive; 0: the walk lists alone).
// Each prints the peak of the bytes its allocations held at one time.
#include <atomic>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <new>
#include <optional>

#include <malloc.h>

#include "bench/win32/bench_support.h"
#include "discovery/client_folder.h"
#include "discovery/drive_selection.h"
#include "discovery/off_thread_search.h"
#include "discovery/search_files.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows_ops.h"

#include <psapi.h>

namespace {

std::atomic<std::uint64_t> allocations{0};
std::atomic<std::int64_t> bytesHeld{0};
std::atomic<std::int64_t> mostBytesHeld{0};

void Release(void* p) {
  if (p) bytesHeld.fetch_sub(static_cast<std::int64_t>(_msize(p)), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) {
    const std::int64_t held = bytesHeld.fetch_add(static_cast<std::int64_t>(_msize(p))) + static_cast<std::int64_t>(_msize(p));
    std::int64_t most = mostBytesHeld.load(std::memory_order_relaxed);
    while (held > most && !mostBytesHeld.compare_exchange_weak(most, held)) {
    }
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

namespace velmora::bench {
namespace {

// The real operations, counting listings (on the worker) and the window
// thread's waits.
class CountingOps : public Win32WindowsOps {
 public:
  using Win32WindowsOps::Win32WindowsOps;

  std::unique_ptr<DirectoryListing> ListDirectory(const AnsiText& directory) override {
    listings.fetch_add(1, std::memory_order_relaxed);
    return Win32WindowsOps::ListDirectory(directory);
  }
  void WaitForSignalOrMessages(WakeSignal& signal, std::uint32_t timeoutMs) override {
    ++waits;
    Win32WindowsOps::WaitForSignalOrMessages(signal, timeoutMs);
  }

  std::atomic<std::uint64_t> listings{0};
  std::uint64_t waits = 0;
};

}  // namespace
}  // namespace velmora::bench

int wmain(int argc, wchar_t** argv) {
  using namespace velmora;
  using namespace velmora::bench;
  const bool drive = argc == 3 && std::wcscmp(argv[1], L"drive") == 0;
  const bool here = std::wcscmp(argv[1], L"here") == 0;
  const bool thread = std::wcscmp(argv[1], L"thread") == 0;
  if (argc < 3 || argc > 4 || (!drive && !here && !thread && std::wcscmp(argv[1], L"walk") != 0)) {
    std::fprintf(stderr, "usage: bench_search walk|here|thread ROOT [LISTERS]\n       bench_search drive ROOT\n");
    return 2;
  }
  const int listers = argc == 4 ? static_cast<int>(std::wcstol(argv[3], nullptr, 10)) : -1;
  const AnsiText root = Cp936FromWide(argv[2]);
  // Never freed, as in the program: a worker may outlive the search.
  CountingOps& ops = *new CountingOps(ProgramDirectory());
  // The program's thread has its message queue and display connection long
  // before a search; set them up here too, or the search's first wait pays
  // for them (tens of milliseconds under Wine).
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);

  std::uint64_t matches = 0;
  std::optional<AnsiText> installRoot;
  SearchCallbacks window;
  window.found = [&](AnsiText) { ++matches; };
  window.rootFound = [&](AnsiText root) {
    if (!installRoot) installRoot = std::move(root);
  };
  // The program's listing threads for the drive, or as many listers as asked.
  auto threadsFor = [&ops, root, listers](std::shared_ptr<StopSignal> stop) {
    ListingThreads threads = WalkListingThreads(ops, root, std::move(stop));
    if (listers >= 0) threads.listers = listers;
    if (threads.ahead == 0) threads.ahead = WalkListingThreads(ops, root, nullptr).ahead;
    return threads;
  };
  const ListingThreads chosen = threadsFor(nullptr);
  SearchWork work;
  if (drive) {
    window.stop = [&] { return installRoot.has_value(); };
    work = [root](WindowsOps& workerOps, SearchSink& sink) { SearchDrive(workerOps, root, sink); };
  } else {
    work = [root, threadsFor](WindowsOps& workerOps, SearchSink& sink) {
      SearchFiles(workerOps, root, kClientSettingsFile, sink.Callbacks(), threadsFor(sink.SharedStop()));
    };
  }

  // The walk alone, on whichever thread runs it.
  std::function<void()> walkAlone = [&] {
    SearchCallbacks callbacks;
    callbacks.found = [&](AnsiText) { ++matches; };
    SearchFiles(ops, root, kClientSettingsFile, callbacks, threadsFor(nullptr));
  };

  const std::uint64_t allocationsBefore = allocations.load();
  const double cpuBefore = UserCpuMilliseconds();
  const Stopwatch clock;
  if (thread) {
    HANDLE handle = CreateThread(
        nullptr, 0,
        [](void* walk) -> DWORD {
          (*static_cast<std::function<void()>*>(walk))();
          return 0;
        },
        &walkAlone, 0, nullptr);
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
  } else if (here) {
    walkAlone();
  } else {
    SearchOffThread(ops, work, window);
  }
  const double ms = clock.Milliseconds();
  const double cpu = UserCpuMilliseconds() - cpuBefore;
  PrintValue("ms", ms);
  PrintValue("user_cpu_ms", cpu);
  PrintCount("matches", matches);
  PrintCount("listings", ops.listings.load());
  PrintCount("waits", ops.waits);
  PrintCount("allocations", allocations.load() - allocationsBefore);
  PrintCount("listers", static_cast<std::uint64_t>(chosen.listers));
  PrintCount("ahead", chosen.ahead);
  PrintCount("peak_heap_bytes", static_cast<std::uint64_t>(mostBytesHeld.load()));
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory)) {
    PrintCount("peak_private_bytes", memory.PeakPagefileUsage);
    PrintCount("peak_working_set_bytes", memory.PeakWorkingSetSize);
  }
  if (drive) PrintText("root", installRoot ? WideFrom936(*installRoot) : std::wstring());
  return 0;
}
