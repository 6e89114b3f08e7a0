#include "tweaks/held_files.h"

namespace velmora {
namespace {

// The busy cursor while a held file is waited for. No message is handled
// meanwhile, so nothing else can set or clear it; a drive search that ran
// this handler keeps the cursor it showed.
class BusyWhileWaiting {
 public:
  explicit BusyWhileWaiting(Controls& controls) : controls_(controls), wasBusy_(controls.Busy()) {
    if (!wasBusy_) controls_.SetBusy(true);
  }
  ~BusyWhileWaiting() {
    if (!wasBusy_) controls_.SetBusy(false);
  }
  BusyWhileWaiting(const BusyWhileWaiting&) = delete;
  BusyWhileWaiting& operator=(const BusyWhileWaiting&) = delete;

 private:
  Controls& controls_;
  bool wasBusy_;
};

}  // namespace

FileResult RetryWhileHeld(App& app, const std::function<FileResult()>& attempt) {
  FileResult result = attempt();
  if (result != FileResult::kHeld) return result;
  // The window answers nothing meanwhile, as during any file operation:
  // another click must not start on the same files halfway through.
  BusyWhileWaiting busy(app.controls);
  for (std::uint32_t delay : kHeldFileDelaysMs) {
    app.ops.Sleep(delay);
    result = attempt();
    if (result != FileResult::kHeld) break;
  }
  return result;
}

}  // namespace velmora
