#pragma once

#include <cstdint>

namespace velmora {

// Reparse tags of folders the tests build, as Windows defines them. The
// program names only the mount point's (platform/folder_links.h): it tells
// every other tag by its name-surrogate bit.
constexpr std::uint32_t kReparseTagSymbolicLink = 0xA000000C;
// OneDrive's placeholders and folders of deduplicated volumes: folders of
// their own whose contents Windows fetches or rebuilds on demand.
constexpr std::uint32_t kReparseTagCloud = 0x9000001A;
constexpr std::uint32_t kReparseTagDedup = 0x80000013;

}  // namespace velmora
