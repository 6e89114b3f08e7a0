#pragma once

#include <cstdint>

#include "app/app.h"
#include "platform/windows_ops.h"

namespace velmora {

// Backs up game.cfg once and switches the DX11 test mode on.
void ApplyDx11BetaTest(App& app);
// 超级按钮1: switches the DX11 test mode off again.
void OnRestoreDx11Clicked(App& app);
// Replaces the folder's own access entries by one inheritable entry.
bool SetFolderAccess(WindowsOps& ops, const AnsiText& folder, const AnsiText& trustee, std::uint32_t rights,
                     AccessMode mode);

}  // namespace velmora
