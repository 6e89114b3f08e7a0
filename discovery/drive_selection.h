#pragma once

#include "core/app.h"
#include "discovery/drive_searches.h"

namespace velmora {

// Handler of the drive chooser: searches the chosen drive for the client's
// system.yaml and shows the install root in 标签3. `searches` are the
// window's drive searches, this one among them.
void OnDriveChanged(App& app, DriveSearches& searches);

}  // namespace velmora
