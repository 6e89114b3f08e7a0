#pragma once

#include <cstdint>

#include "core/app.h"

namespace velmora {

// 按钮1: runs the ticked optimisation steps.
void OnOptimizeClicked(App& app);
// 选择框_ALL: gives the four step boxes its own state.
void OnSelectAllClicked(App& app);
// Process id of the first process with that executable name, or 0.
std::uint32_t FindProcessByName(WindowsOps& ops, const AnsiText& exeName, bool caseSensitive = false);

}  // namespace velmora
