#include "tweaks/power_scheme.h"

namespace velmora {

void ApplyPowerScheme(App& app) {
  // Both start at once: the second activates the scheme named by the fixed
  // GUID, not the copy the first makes.
  app.ops.RunCommandLine("cmd /c powercfg -duplicatescheme 613253b4-34dc-4c3f-9d78-1e4ffa5e82e1");
  app.ops.RunCommandLine("cmd /c powercfg /S 613253b4-34dc-4c3f-9d78-1e4ffa5e82e1");
}

}  // namespace velmora
