#pragma once

#include <cstdint>

#include "core/app.h"
#include "platform/windows_ops.h"
#include "tweaks/held_files.h"

namespace velmora {

// Backs up game.cfg once and switches the DX11 test mode on, but only with
// the backup in place (or no game.cfg to lose), waiting for held files
// within the click's `budget`. True when the key was written; the
// ticked-box path ignores it, the select-all path reports a failure.
bool ApplyDx11BetaTest(App& app, HeldFileBudget& budget);
// 超级按钮1: switches the DX11 test mode off again.
void OnRestoreDx11Clicked(App& app);
// Replaces the folder's own access entries by one entry for `trustee` that
// its files and subfolders inherit; true when the folder's DACL was written.
bool SetFolderAccess(WindowsOps& ops, const AnsiText& folder, const AnsiText& trustee, std::uint32_t rights,
                     AccessMode mode);

}  // namespace velmora
