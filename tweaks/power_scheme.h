#pragma once

#include "core/app.h"

namespace velmora {

// Duplicates and activates the fixed power scheme.
void ApplyPowerScheme(App& app);

}  // namespace velmora
