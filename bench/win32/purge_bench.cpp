// Velmora's log purge, DeleteFilesByPattern on the real Windows operations.
//
//   bench_purge ROOT
#include "bench/win32/bench_support.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows_ops.h"
#include "tweaks/cross_and_logs.h"

// Times one DeleteFilesByPattern call for "*.log" under ROOT, which is converted with
// Cp936FromWide. It prints the milliseconds and the deleted count as "key value" lines. Any other
// argument count prints the usage line and exits with 2.
int wmain(int argc, wchar_t** argv) {
  using namespace velmora;
  using namespace velmora::bench;
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_purge ROOT\n");
    return 2;
  }
  AnsiText root = Cp936FromWide(argv[1]);
  Win32WindowsOps ops(ProgramDirectory());

  const Stopwatch clock;
  const std::int32_t deleted = DeleteFilesByPattern(ops, root, "*.log", true);
  PrintValue("ms", clock.Milliseconds());
  PrintCount("deleted", static_cast<std::uint64_t>(deleted));
  return 0;
}
