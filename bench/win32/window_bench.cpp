// Velmora end to end: starts Velmora.exe, chooses a drive in its window the
// way a click does (CB_SETCURSEL on the drive chooser, then CBN_SELENDOK
// posted to the main window) and times how long it takes until the install
// root label changes (or, on a drive without the game, until the status
// line that counts folders during the search is empty again). Meanwhile
// another thread asks the window every 10 ms to answer WM_NULL and keeps
// every answer's time: the 99th percentile and the longest. Closes Velmora
// afterwards.
//
//   bench_window VELMORA_EXE DRIVE_LETTER
//   bench_window VELMORA_EXE idle MILLISECONDS   the same window, no drive
//                                                chosen, probed as long
//   bench_window VELMORA_EXE purge DRIVE_LETTER  the log purge through the
//                                                window: the drive chosen
//                                                (its search not timed), the
//                                                log box ticked, then 按钮1
//                                                clicked and timed until
//                                                标签4 shows the purge's
//                                                final text, probed meanwhile
#include <algorithm>
#include <atomic>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "app/control_table.h"
#include "bench/win32/bench_support.h"
#include "core/texts.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"

namespace velmora::bench {
namespace {

constexpr wchar_t kWindowTitle[] = L"Velmora1.5";
constexpr DWORD kStartTimeoutMs = 30000;
constexpr double kSearchTimeoutMs = 30 * 60 * 1000;
constexpr DWORD kProbeIntervalMs = 10;
constexpr double kSlowAnswerMs = 50;
constexpr DWORD kLabelPollMs = 10;

HWND FindMainWindow(DWORD processId) {
  const Stopwatch clock;
  while (clock.Milliseconds() < kStartTimeoutMs) {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, nullptr, kWindowTitle)) != nullptr) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == processId && IsWindowVisible(window)) return window;
    }
    Sleep(10);
  }
  return nullptr;
}

// One read into a buffer larger than any caption here: asking for the
// length first races with the window changing the text in between (a root
// read into a buffer the size of the previous caption came back cut).
std::wstring WindowText(HWND window) {
  std::wstring text(4096, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// How long the window takes to answer, from another thread of this process.
class ResponsivenessProbe {
 public:
  explicit ResponsivenessProbe(HWND window) : window_(window), thread_([this] { Run(); }) {}
  // The probe's clock starts with it, just before the drive is chosen.
  ~ResponsivenessProbe() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  double longestMs = 0;
  double longestAtMs = 0;  // when the longest wait began
  std::uint64_t probes = 0, slowAnswers = 0;  // slow: over 50 ms
  std::vector<double> answersMs;  // every answer, the first one after the choice included

  // The answer time that 99 % of the answers do not exceed (nearest rank).
  double Percentile99() const {
    if (answersMs.empty()) return 0;
    std::vector<double> sorted = answersMs;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t rank = (sorted.size() * 99 + 99) / 100;  // ceil(0.99 n)
    return sorted[std::min(sorted.size(), rank) - 1];
  }
  void Print() const {
    PrintValue("p99_answer_ms", Percentile99());
    PrintValue("longest_answer_ms", longestMs);
    PrintValue("longest_answer_at_ms", longestAtMs);
    PrintCount("slow_answers", slowAnswers);
    PrintCount("probes", probes);
  }

 private:
  void Run() {
    const Stopwatch sinceStart;
    while (!stop_) {
      const double sentAt = sinceStart.Milliseconds();
      DWORD_PTR result = 0;
      SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
      const double ms = sinceStart.Milliseconds() - sentAt;
      if (ms > longestMs) {
        longestMs = ms;
        longestAtMs = sentAt;
      }
      if (ms > kSlowAnswerMs) ++slowAnswers;
      ++probes;
      answersMs.push_back(ms);
      Sleep(kProbeIntervalMs);
    }
  }
  HWND window_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Ends Velmora as its close box does; false when it does not end.
bool CloseVelmora(HWND main, const ProcessHandles& process) {
  PostMessageW(main, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.process.get(), kStartTimeoutMs) == WAIT_OBJECT_0) return true;
  std::fprintf(stderr, "Velmora did not end after WM_CLOSE\n");
  TerminateProcess(process.process.get(), 1);
  return false;
}

// The log purge through the window, the drive `item` of the chooser chosen
// first: from the click on 按钮1 until 标签4 shows the purge's final text,
// read every 10 ms (at most one interval late); the window probed
// meanwhile. Whether the progress text showed on the way is printed too.
bool TimePurge(HWND main, HWND chooser, LRESULT item, HWND rootLabel, HWND statusLabel) {
  const std::wstring before = WindowText(rootLabel);
  SendMessageW(chooser, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  DWORD_PTR result = 0;
  // Sent: returns once the drive's search has ended.
  SendMessageTimeoutW(main, WM_COMMAND, MAKEWPARAM(ControlIdOf(Control::驱动器框2), CBN_SELENDOK),
                      reinterpret_cast<LPARAM>(chooser), SMTO_NORMAL, static_cast<UINT>(kSearchTimeoutMs), &result);
  const std::wstring root = WindowText(rootLabel);
  if (root == before) {
    std::fprintf(stderr, "the drive's game was not found\n");
    return false;
  }
  PrintText("root", root);
  const HWND logBox = GetDlgItem(main, ControlIdOf(Control::选择框_log));
  SendMessageW(logBox, BM_CLICK, 0, 0);
  if (SendMessageW(logBox, BM_GETCHECK, 0, 0) != BST_CHECKED) {
    std::fprintf(stderr, "the log box is not ticked\n");
    return false;
  }
  const std::wstring purged = WideFrom936(kLogsPurged);
  const std::wstring progressHead = WideFrom936(kPurgeProgressHead);
  const HWND optimize = GetDlgItem(main, ControlIdOf(Control::按钮1));
  bool progressShown = false;
  bool ended = false;
  {
    ResponsivenessProbe probe(main);
    const Stopwatch clock;
    PostMessageW(optimize, BM_CLICK, 0, 0);
    while (clock.Milliseconds() < kSearchTimeoutMs) {
      Sleep(kLabelPollMs);
      const std::wstring status = WindowText(statusLabel);
      if (status == purged) {
        ended = true;
        break;
      }
      progressShown = progressShown || status.rfind(progressHead, 0) == 0;
    }
    const double ms = clock.Milliseconds();
    probe.Stop();
    PrintValue("ms", ms);
    probe.Print();
  }
  PrintCount("progress_shown", progressShown ? 1 : 0);
  return ended;
}

enum class Mode { kSearch, kIdle, kPurge };

int Run(const wchar_t* exe, Mode mode, wchar_t letter, double idleMs) {
  std::wstring commandLine = std::wstring(L"\"") + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    std::fprintf(stderr, "cannot start Velmora (error %lu)\n", GetLastError());
    return 1;
  }
  ProcessHandles process(info);
  WaitForInputIdle(process.process.get(), kStartTimeoutMs);
  HWND main = FindMainWindow(info.dwProcessId);
  HWND chooser = main ? GetDlgItem(main, ControlIdOf(Control::驱动器框2)) : nullptr;
  HWND rootLabel = main ? GetDlgItem(main, ControlIdOf(Control::标签3)) : nullptr;
  HWND statusLabel = main ? GetDlgItem(main, ControlIdOf(Control::标签4)) : nullptr;
  if (!chooser || !rootLabel || !statusLabel) {
    std::fprintf(stderr, "no Velmora window with a drive chooser and a root label\n");
    TerminateProcess(process.process.get(), 1);
    return 1;
  }
  if (mode == Mode::kIdle) {
    ResponsivenessProbe probe(main);
    Sleep(static_cast<DWORD>(idleMs));
    probe.Stop();
    PrintValue("ms", idleMs);
    probe.Print();
    return CloseVelmora(main, process) ? 0 : 1;
  }
  const wchar_t itemStart[] = {letter, L':', L'\0'};
  const LRESULT item = SendMessageW(chooser, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(itemStart));
  if (item == CB_ERR) {
    std::fprintf(stderr, "drive %lc: is not offered\n", letter);
    PostMessageW(main, WM_CLOSE, 0, 0);
    return 1;
  }
  if (mode == Mode::kPurge) {
    const bool ended = TimePurge(main, chooser, item, rootLabel, statusLabel);
    return CloseVelmora(main, process) && ended ? 0 : 1;
  }
  const std::wstring before = WindowText(rootLabel);

  std::wstring after = before;
  double ms = 0;
  bool ended = false;
  {
    ResponsivenessProbe probe(main);
    SendMessageW(chooser, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    const Stopwatch clock;
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(ControlIdOf(Control::驱动器框2), CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(chooser));
    // Reading another process's window text asks the window manager, not
    // the window; still, each look is a round trip to the Wine server, so
    // looking every millisecond slowed the search by a tenth when everything
    // shares one CPU. The time taken is the first look that sees the root:
    // at most one interval late, never early.
    // On a drive without the game the root stays: the search has ended
    // once the status line, which counts folders while it runs, is empty
    // again.
    bool statusShown = false;
    while (after == before && clock.Milliseconds() < kSearchTimeoutMs) {
      Sleep(kLabelPollMs);
      after = WindowText(rootLabel);
      const bool status = !WindowText(statusLabel).empty();
      if (statusShown && !status) {
        // The search empties the status line just before it shows the
        // root: look at the root once more.
        Sleep(kLabelPollMs);
        after = WindowText(rootLabel);
        ended = true;
        break;
      }
      statusShown = statusShown || status;
    }
    ended = ended || after != before;
    ms = clock.Milliseconds();
    probe.Stop();
    PrintValue("ms", ms);
    probe.Print();
  }
  PrintText("root", after);

  return CloseVelmora(main, process) && ended ? 0 : 1;
}

}  // namespace
}  // namespace velmora::bench

int wmain(int argc, wchar_t** argv) {
  using velmora::bench::Mode;
  const bool idle = argc == 4 && std::wcscmp(argv[2], L"idle") == 0;
  const bool purge = argc == 4 && std::wcscmp(argv[2], L"purge") == 0;
  if ((argc != 3 && !idle && !purge) || argv[2][0] == L'\0' || (purge && argv[3][0] == L'\0')) {
    std::fprintf(stderr, "usage: bench_window VELMORA_EXE DRIVE_LETTER | idle MILLISECONDS | purge DRIVE_LETTER\n");
    return 2;
  }
  if (idle) return velmora::bench::Run(argv[1], Mode::kIdle, 0, std::wcstod(argv[3], nullptr));
  if (purge) return velmora::bench::Run(argv[1], Mode::kPurge, argv[3][0], 0);
  return velmora::bench::Run(argv[1], Mode::kSearch, argv[2][0], 0);
}
