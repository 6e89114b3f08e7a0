#pragma once

// The stand-in programs built beside the tests (powercfg.exe, WeGame.exe),
// and what the tests read of the processes in the prefix.
#include "platform/win32/windows_include.h"

#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/win32/handles.h"

namespace velmora::window_test {

// A file built beside this test program.
std::wstring BesideTests(const wchar_t* name);

// Places the powercfg stand-in in `folder`, where cmd started with that
// folder as its current directory finds it before Windows' own.
bool PlacePowercfgStandIn(const std::wstring& folder);

// The arguments the powercfg stand-ins in `folder` were run with, in the
// order their commands were started. Only whole lines count.
std::vector<AnsiText> PowercfgCalls(const std::wstring& folder);
// Whether the log shows two commands started at the same instant, which
// would leave their order unknown.
bool PowercfgStartsTied(const std::wstring& folder);
std::wstring PowercfgLog(const std::wstring& folder);

// A copy of a stand-in built beside the tests, running under the name
// `exeName` (from its own folder below `folder`) until Stop or the end of
// the object: by default the WeGame stand-in, else `program` started with
// `arguments`.
class StandInProcess {
 public:
  StandInProcess(const std::wstring& folder, const std::wstring& exeName, const wchar_t* program = L"WeGame.exe",
                 const std::wstring& arguments = L"");
  ~StandInProcess() { Stop(); }
  bool Running() const;
  void Stop();

 private:
  ProcessHandles process_;
};

// Whether a process with exactly this executable name runs in the prefix.
bool ProcessRuns(const std::wstring& exeName);
// Waits until the commands Velmora started have ended: no cmd.exe and no
// powercfg.exe runs any more. Once that holds, the log is complete.
bool WaitForCommandsToEnd();

}  // namespace velmora::window_test
