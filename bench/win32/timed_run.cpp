// Runs one command line, its output thrown away, and prints how long it took
// from the process's creation to its end: how cmd's dir and del are timed.
//
//   bench_time "COMMAND LINE"
#include <string>

#include "bench/win32/bench_support.h"
#include "platform/win32/handles.h"

int wmain(int argc, wchar_t** argv) {
  using namespace velmora;
  using namespace velmora::bench;
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_time \"COMMAND LINE\"\n");
    return 2;
  }
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  UniqueFile nul(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                             0, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul.get();
  startup.hStdOutput = nul.get();
  startup.hStdError = nul.get();
  std::wstring commandLine = argv[1];
  PROCESS_INFORMATION info{};

  const Stopwatch clock;
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
    std::fprintf(stderr, "cannot start the command (error %lu)\n", GetLastError());
    return 1;
  }
  ProcessHandles process(info);
  WaitForSingleObject(process.process.get(), INFINITE);
  const double ms = clock.Milliseconds();
  DWORD exitCode = 0;
  GetExitCodeProcess(process.process.get(), &exitCode);
  PrintValue("ms", ms);
  PrintCount("exit_code", exitCode);
  return 0;
}
