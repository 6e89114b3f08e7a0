#include "tweaks/dx11.h"

namespace velmora {

void ApplyDx11BetaTest(App&) {}
void OnRestoreDx11Clicked(App&) {}
bool SetFolderAccess(WindowsOps&, const AnsiText&, const AnsiText&, std::uint32_t, AccessMode) { return false; }

}  // namespace velmora
