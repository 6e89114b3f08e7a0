// Stands in for Windows' powercfg.exe where "cmd /c powercfg" finds it
// first (the current directory, which cmd takes from Velmora: the program's
// own). Appends one line to powercfg.log beside itself:
//   <start time of the process that started it>\t<its arguments>\r\n
// The start time is that of the cmd.exe running it, in 100 ns units, so the
// lines can be put in the order in which Velmora started the commands,
// whichever of them reaches the log first.
#include "platform/win32/windows_include.h"

#include <tlhelp32.h>

#include <string>

#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"

namespace {

using velmora::UniqueFile;
using velmora::UniqueHandle;

// The command line after the program's own name.
std::wstring Arguments() {
  const wchar_t* line = GetCommandLineW();
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

ULONGLONG ParentStartTime() {
  DWORD parent = 0;
  UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = snapshot && Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
  }
  UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parent));
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!process || !GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) return 0;
  return (ULONGLONG{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

std::wstring LogPath() {
  wchar_t path[MAX_PATH] = L"";
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring log(path, length);
  return log.substr(0, log.rfind(L'\\') + 1) + L"powercfg.log";
}

}  // namespace

int wmain() {
  const std::string line =
      std::to_string(ParentStartTime()) + "\t" + velmora::Cp936FromWide(Arguments().c_str()) + "\r\n";
  // One writer at a time, each line whole.
  UniqueHandle lock(CreateMutexW(nullptr, FALSE, L"VelmoraPowercfgStandInLog"));
  if (!lock || WaitForSingleObject(lock.get(), INFINITE) != WAIT_OBJECT_0) return 1;
  UniqueFile log(CreateFileW(LogPath().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  const bool ok = log && WriteFile(log.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  log.reset();
  ReleaseMutex(lock.get());
  return ok ? 0 : 1;
}
