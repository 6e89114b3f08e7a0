// The worker threads of a search and the window thread's wait for them.
#include <memory>
#include <utility>

#include "platform/win32/handles.h"
#include "platform/win32/win32_windows_ops.h"
#include "platform/win32/windows_include.h"

namespace velmora {
namespace {

// An auto-reset event: a wait that has seen it lowers it again.
class EventSignal : public WakeSignal {
 public:
  EventSignal() : event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  void Raise() override {
    if (event_) SetEvent(event_.get());
  }
  HANDLE Handle() const { return event_.get(); }

 private:
  UniqueHandle event_;
};

DWORD WINAPI RunWork(void* parameter) {
  const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
  (*work)();
  return 0;
}

}  // namespace

bool Win32WindowsOps::StartWorker(std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  // Nobody joins the thread: its handle is closed at once. The program's
  // record of it (ProgramThreads) tells when it has ended; closing waits a
  // moment for a click's worker only, never for one stuck in a listing.
  UniqueHandle thread(CreateThread(nullptr, 0, &RunWork, owned.get(), 0, nullptr));
  if (!thread) return false;
  owned.release();  // the thread frees it
  return true;
}

std::shared_ptr<WakeSignal> Win32WindowsOps::MakeWakeSignal() { return std::make_shared<EventSignal>(); }

void Win32WindowsOps::WaitForSignalOrMessages(WakeSignal& signal, std::uint32_t timeoutMs) {
  const HANDLE event = static_cast<EventSignal&>(signal).Handle();
  // MWMO_INPUTAVAILABLE: input already in the queue, seen or not, ends the
  // wait too; messages sent from other threads and processes are handled
  // by the drain that follows.
  if (event != nullptr) {
    MsgWaitForMultipleObjectsEx(1, &event, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  } else {
    MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  DrainMessages();
}

}  // namespace velmora
