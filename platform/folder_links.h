#pragma once

#include <cstdint>

namespace velmora {

// The reparse tag that junctions and volumes mounted in a folder share, as
// Windows defines it: the one tag IsFolderLink cannot decide alone.
constexpr std::uint32_t kReparseTagMountPoint = 0xA0000003;

// Whether a folder that is a reparse point with `tag` only leads to another
// folder, so that a walk entering it would list a folder it lists anyway, or
// loop. The name-surrogate bit marks a tag whose reparse point stands for
// another name; Wine reports a Unix symbolic link without a tag. Only a
// mounted volume, among the name surrogates, is a folder of its own:
// `isMountedVolume` tells it from a junction, and is asked only then.
template <typename MountedVolumeQuery>
bool IsFolderLink(std::uint32_t tag, MountedVolumeQuery isMountedVolume) {
  constexpr std::uint32_t kNameSurrogateBit = 0x20000000;
  if (tag == 0) return true;
  if ((tag & kNameSurrogateBit) == 0) return false;
  if (tag == kReparseTagMountPoint) return !isMountedVolume();
  return true;
}

}  // namespace velmora
