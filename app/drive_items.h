#pragma once

#include <optional>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/windows_ops.h"

namespace velmora {

// A drive as the drive chooser lists it: "D:" and a note of its kind, for a
// fixed disk followed by its volume label.
AnsiText DriveItemText(const DriveInfo& drive);

// The position in `drives` of the drive holding `directory` ("D:\x" → the
// entry for D), if it is listed. A path without a drive letter (a UNC path)
// selects none.
std::optional<std::size_t> DriveIndexOf(const std::vector<DriveInfo>& drives, const AnsiText& directory);

}  // namespace velmora
