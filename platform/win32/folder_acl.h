#pragma once

#include <vector>

#include "platform/ansi_text.h"
#include "platform/win32/handles.h"
#include "platform/windows_ops.h"

namespace velmora {

// The ACL SetEntriesInAclW builds from `entries` alone (no existing ACL to
// merge with); empty when it fails. Kept apart from writing it so a test can
// look at what is built: Wine accepts SetNamedSecurityInfoW but keeps no DACL.
UniqueLocal BuildFolderAcl(const std::vector<ExplicitAccess>& entries);

// True when the folder's DACL can be read.
bool ReadFolderDaclOf(const AnsiText& folder);

// Replaces the folder's own access entries by `entries`; inherited entries
// stay, since the DACL is set without protection.
bool WriteFolderDaclOf(const AnsiText& folder, const std::vector<ExplicitAccess>& entries);

}  // namespace velmora
