#include "tweaks/home_page.h"

namespace velmora {

void OnReplaceHomePageClicked(App&) {}
void OnRestoreHomePageClicked(App&) {}

}  // namespace velmora
