#include "tests/win32/tweaks_window/stand_ins.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <utility>

#include "platform/win32/wide_text.h"
#include "tests/win32/harness/harness.h"

namespace velmora::window_test {
namespace {

std::vector<PROCESSENTRY32W> Processes() {
  std::vector<PROCESSENTRY32W> processes;
  UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless dwSize is set first.
  entry.dwSize = sizeof entry;
  // An invalid snapshot makes `more` false from the start, so the result is an empty vector rather
  // than an error.
  for (BOOL more = snapshot && Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    processes.push_back(entry);
  }
  return processes;
}

// The log's whole lines: the start time of the command, its arguments.
std::vector<std::pair<ULONGLONG, AnsiText>> PowercfgLines(const std::wstring& folder) {
  std::vector<std::pair<ULONGLONG, AnsiText>> lines;
  const std::string log = ReadBytes(PowercfgLog(folder)).value_or("");
  std::size_t start = 0;
  // Only lines ended by CRLF are taken, so a line still being written is dropped; lines without a
  // tab are skipped. For example, "5\ta\r\n3\tb\r\n7\tc" yields (5,a) and (3,b), and the sort then
  // gives b before a.
  for (std::size_t end = log.find("\r\n"); end != std::string::npos; end = log.find("\r\n", start)) {
    const std::string line = log.substr(start, end - start);
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) lines.emplace_back(std::stoull(line.substr(0, tab)), line.substr(tab + 1));
    start = end + 2;
  }
  // The sort is stable, so entries with equal start times keep the order they had in the file;
  // PowercfgStartsTied reports such ties.
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return lines;
}

}  // namespace

std::wstring BesideTests(const wchar_t* name) {
  wchar_t path[MAX_PATH] = L"";
  // GetModuleFileNameW returns the length it copied, so `self` is exactly the test executable's
  // path. If the path has no backslash, rfind+1 wraps to 0 and only `name` remains.
  const std::wstring self(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return self.substr(0, self.rfind(L'\\') + 1) + name;
}

bool PlacePowercfgStandIn(const std::wstring& folder) {
  // The result is ignored, so a folder that already exists is fine.
  CreateDirectoryW(folder.c_str(), nullptr);
  return CopyFileW(BesideTests(L"powercfg.exe").c_str(), (folder + L"\\powercfg.exe").c_str(), FALSE) != 0;
}

std::wstring PowercfgLog(const std::wstring& folder) { return folder + L"\\powercfg.log"; }

std::vector<AnsiText> PowercfgCalls(const std::wstring& folder) {
  std::vector<AnsiText> calls;
  for (const auto& line : PowercfgLines(folder)) calls.push_back(line.second);
  return calls;
}

bool PowercfgStartsTied(const std::wstring& folder) {
  const auto lines = PowercfgLines(folder);
  // After the sort, equal start times sit next to each other, so checking neighbours finds any
  // tie.
  return std::adjacent_find(lines.begin(), lines.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }) != lines.end();
}

StandInProcess::StandInProcess(const std::wstring& folder, const std::wstring& exeName, const wchar_t* program,
                               const std::wstring& arguments) {
  // A folder of its own for each copy: names differing in letter case only
  // are one file to Windows.
  static int copies = 0;
  const std::wstring own = folder + L"\\stand-in" + std::to_wstring(++copies);
  CreateDirectoryW(folder.c_str(), nullptr);
  CreateDirectoryW(own.c_str(), nullptr);
  const std::wstring exe = own + L"\\" + exeName;
  if (!CopyFileW(BesideTests(program).c_str(), exe.c_str(), FALSE)) {
    ADD_FAILURE() << "cannot copy the stand-in " << Cp936FromWide(program);
    return;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // The path is quoted because the folder may contain spaces.
  std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, own.c_str(), &startup,
                      &info)) {
    ADD_FAILURE() << "cannot start the stand-in " << Cp936FromWide(program);
    return;
  }
  // On either failure above, process_ stays empty, so Running returns false and Stop does nothing.
  process_ = ProcessHandles(info);
}

bool StandInProcess::Running() const {
  // A zero timeout only polls: WAIT_TIMEOUT means the process has not yet ended.
  return process_.process && WaitForSingleObject(process_.process.get(), 0) == WAIT_TIMEOUT;
}

void StandInProcess::Stop() {
  if (!Running()) return;
  TerminateProcess(process_.process.get(), 0);
  EXPECT_EQ(WaitForSingleObject(process_.process.get(), 20000), WAIT_OBJECT_0) << "the stand-in did not end";
}

bool ProcessRuns(const std::wstring& exeName) {
  for (const PROCESSENTRY32W& process : Processes()) {
    // The comparison is exact and case-sensitive, unlike the _wcsicmp checks in
    // WaitForCommandsToEnd.
    if (exeName == process.szExeFile) return true;
  }
  return false;
}

bool WaitForCommandsToEnd() {
  // By name: Wine reuses process ids at once, so a long-lived process of
  // the prefix may name an ended process as its parent whose id Velmora
  // now has. No cmd.exe runs in the test prefix but Velmora's commands.
  return WaitUntil([] {
    for (const PROCESSENTRY32W& process : Processes()) {
      if (_wcsicmp(process.szExeFile, L"cmd.exe") == 0 || _wcsicmp(process.szExeFile, L"powercfg.exe") == 0) {
        return false;
      }
    }
    return true;
  });
}

}  // namespace velmora::window_test
