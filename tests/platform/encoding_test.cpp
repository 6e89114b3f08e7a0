#include <gtest/gtest.h>

#include "core/texts.h"
#include "platform/ansi_text.h"

namespace velmora {
namespace {

// Narrow literals must be code page 936 bytes: a change of editor encoding
// or of compiler flags that re-encodes the sources shows up here.
TEST(Encoding, ChineseLiteralsAreCodePage936Bytes) {
  EXPECT_EQ(AnsiText("友情"), AnsiText("\xD3\xD1\xC7\xE9"));
  EXPECT_EQ(AnsiText(kNoDriveTitle), AnsiText("\xD3\xD1\xC7\xE9\xCC\xE1\xCA\xBE\xA3\xBA"));  // 友情提示：
}

}  // namespace
}  // namespace velmora
