#include "app/optimize.h"

namespace velmora {

void OnOptimizeClicked(App&) {}
void OnSelectAllClicked(App&) {}
std::uint32_t FindProcessByName(WindowsOps&, const AnsiText&, bool) { return 0; }

}  // namespace velmora
