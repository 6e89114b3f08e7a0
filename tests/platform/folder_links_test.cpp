#include "platform/folder_links.h"

#include <gtest/gtest.h>

#include "tests/support/reparse_tags.h"

namespace velmora {
namespace {

// The rule both listings apply to a folder that is a reparse point.
TEST(IsFolderLink, NameSurrogatesAndUntaggedReparseFoldersAreLinksButMountedVolumesAreNot) {
  struct TagCase {
    const char* name;
    std::uint32_t tag;
    bool mountedVolume;  // what the volume query answers
    bool link;
  };
  const TagCase cases[] = {
      {"a junction", kReparseTagMountPoint, false, true},
      {"a second disk mounted in a folder", kReparseTagMountPoint, true, false},
      {"a symbolic link", kReparseTagSymbolicLink, false, true},
      {"a Unix link as Wine lists it", 0, false, true},
      {"another name surrogate (a WSL or container link)", 0xA0000019, false, true},
      {"a OneDrive placeholder", kReparseTagCloud, false, false},
      {"a OneDrive placeholder of another provider", 0x9000601A, false, false},
      {"a deduplicated folder", kReparseTagDedup, false, false},
  };
  for (const TagCase& c : cases) {
    int asked = 0;
    const bool link = IsFolderLink(c.tag, [&] {
      ++asked;
      return c.mountedVolume;
    });
    EXPECT_EQ(link, c.link) << c.name;
    // The volume is asked about only for a junction's tag: it costs a call.
    EXPECT_EQ(asked, c.tag == kReparseTagMountPoint ? 1 : 0) << c.name;
  }
}

}  // namespace
}  // namespace velmora
