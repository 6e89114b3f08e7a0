#include "tweaks/cross_and_logs.h"

namespace velmora {

void ApplyCrossBoost(App&) {}
void PurgeLogs(App&) {}

}  // namespace velmora
