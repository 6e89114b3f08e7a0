#include "app/event_bindings.h"

#include "app/optimize.h"
#include "core/texts.h"
#include "discovery/drive_selection.h"
#include "tweaks/dx11.h"
#include "tweaks/home_page.h"

namespace velmora {

// The optimise command's steps each report memory running out as their own
// failure; restoring the DX11 key reports no failure of its own.
const std::array<EventBinding, 6> kEventBindings = {{
    OnDriveChosen(Control::驱动器框2, &OnDriveChanged),
    OnClickWorker(Control::按钮1, &OnOptimizeClicked),
    OnWindowThread(Control::选择框_ALL, &OnSelectAllClicked),
    OnClickWorker(Control::超级按钮1, &OnRestoreDx11Clicked),
    OnClickWorker(Control::按钮2, &OnReplaceHomePageClicked, Refusal{kReplaceFailedMessage, kFailureTitle}),
    OnClickWorker(Control::按钮3, &OnRestoreHomePageClicked, Refusal{kRestoreFailedMessage, kFailureTitle}),
}};

const EventBinding* BindingOf(Control control) {
  for (const EventBinding& binding : kEventBindings) {
    if (binding.control == control) return &binding;
  }
  return nullptr;
}

}  // namespace velmora
