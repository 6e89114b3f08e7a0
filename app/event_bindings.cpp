#include "app/event_bindings.h"

#include "app/optimize.h"
#include "discovery/drive_selection.h"
#include "tweaks/dx11.h"
#include "tweaks/home_page.h"

namespace velmora {

const std::array<EventBinding, 6> kEventBindings = {{
    {Control::驱动器框2, nullptr, &OnDriveChanged},
    {Control::按钮1, &OnOptimizeClicked},
    {Control::选择框_ALL, &OnSelectAllClicked},
    {Control::超级按钮1, &OnRestoreDx11Clicked},
    {Control::按钮2, &OnReplaceHomePageClicked},
    {Control::按钮3, &OnRestoreHomePageClicked},
}};

const EventBinding* BindingOf(Control control) {
  for (const EventBinding& binding : kEventBindings) {
    if (binding.control == control) return &binding;
  }
  return nullptr;
}

}  // namespace velmora
