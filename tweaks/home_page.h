#pragma once

#include "core/app.h"

namespace velmora {

// 按钮2: backs up the client's system.yaml once and writes the chosen template.
void OnReplaceHomePageClicked(App& app);
// 按钮3: copies the backup back over the client's system.yaml.
void OnRestoreHomePageClicked(App& app);

}  // namespace velmora
