// Program entry: start-up, the main window and its message loop.
#include "platform/win32/windows_include.h"

#include <commctrl.h>

#include <cstdlib>

#include "core/app.h"
#include "app/start_up.h"
#include "app/win32/dpi.h"
#include "app/win32/main_window.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows_ops.h"

namespace velmora {
namespace {

// Makes the program's folder the current directory and gives the text the
// program names that folder by: its path, or "." when the path has no code
// page 936 form (a Hangul name, say), which names the same folder through the
// current directory where a best-fit text would name another.
AnsiText EnterProgramDirectory() {
  const std::wstring wide = WideProgramDirectory();
  const AnsiText directory = Cp936FromWide(wide.data(), wide.size());
  if (!directory.empty()) {
    SetCurrentDirectoryW(WideFrom936(StartDirectoryFor(directory)).c_str());
    return directory;
  }
  if (!wide.empty() && SetCurrentDirectoryW(wide.c_str())) return ".";
  return {};
}

AnsiText StartUp() {
  DeclareDpiAwareness();
  const AnsiText programDirectory = EnterProgramDirectory();
  // A drive without a medium then just yields nothing, without a box.
  SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  INITCOMMONCONTROLSEX commonControls{sizeof(commonControls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&commonControls);
  return programDirectory;
}

// Runs until the main window has been destroyed. Only this loop handles the
// window's keys: a search draining messages dispatches them directly, so
// Esc and Tab do nothing while it runs.
void RunMessageLoop(MainWindow& window) {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.HandleKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// How long a closing program waits for a click's worker to reach its next
// look at the stop: it changes files, and stops between two changes, never
// inside one. Each change is one short call; the longest of them, writing
// a settings file or starting powercfg, takes well under this.
constexpr std::uint32_t kClickStopWaitMs = 1500;

int Run(HINSTANCE instance, int showCommand) {
  const AnsiText programDirectory = StartUp();
  // Never freed: a search's worker or a lister may still be inside a
  // listing when the process ends, and it calls through this object.
  WindowsOps& ops = *new Win32WindowsOps(programDirectory);
  {
    AppState state;
    MainWindow window(state, ops);
    if (!window.Open(instance, showCommand)) return 1;
    RunMessageLoop(window);
    // The window is gone. Every thread is told to stop; a click's worker and
    // the purge's listers, which delete, are given a moment to finish the
    // file operation they are in, and no listing of a search is waited for.
    ops.Threads().RaiseEveryStop();
    ops.Threads().AwaitClicks(kClickStopWaitMs);
  }  // the window and the program's state are released here
  // Returning would run the C runtime's exit clean-up and every DLL's
  // detach code while threads the program started may still run, and
  // ExitProcess ends those threads wherever they are, perhaps holding a
  // lock the detach code then waits for. Microsoft's documentation of
  // ExitProcess names TerminateProcess as the better way out when the
  // state of every thread is not known; nothing the program writes waits
  // for that clean-up: it keeps nothing buffered in the process, and each
  // change is a Windows call that has returned.
  TerminateProcess(GetCurrentProcess(), 0);
  return 0;
}

}  // namespace
}  // namespace velmora

// Linked in place of libstdc++'s own handler, which writes the escaping
// exception's demangled type to the standard error a GUI program does not
// have, and brings the demangler and printf's float formatting (some 70 KB)
// into the program. The program throws nothing of its own: what could reach
// here (memory running out) ends it as before, without the message.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  return velmora::Run(instance, showCommand);
}
