#pragma once

#include "core/app.h"

namespace velmora {

// Handler of the drive chooser: searches the chosen drive for the client's
// system.yaml and shows the install root in 标签3.
void OnDriveChanged(App& app);

}  // namespace velmora
