#pragma once

#include "app/app.h"

namespace velmora {

// Moves the Cross folder aside and purges the log files.
void ApplyCrossBoost(App& app);
// Deletes every *.log file under the install root.
void PurgeLogs(App& app);

}  // namespace velmora
