#include "tweaks/power_scheme.h"

namespace velmora {

void ApplyPowerScheme(App&) {}

}  // namespace velmora
