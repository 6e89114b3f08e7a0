#include <gtest/gtest.h>

#include "core/texts.h"
#include "platform/codepage936.h"

namespace velmora {
namespace {

// Narrow literals must be code page 936 bytes: a change of editor encoding
// or of compiler flags that re-encodes the sources shows up here.
TEST(Encoding, ChineseLiteralsAreCodePage936Bytes) {
  EXPECT_EQ(AnsiText("友情"), AnsiText("\xD3\xD1\xC7\xE9"));
  EXPECT_EQ(AnsiText(kNoDriveTitle), AnsiText("\xD3\xD1\xC7\xE9\xCC\xE1\xCA\xBE\xA3\xBA"));  // 友情提示：
}

TEST(Encoding, ConversionsRoundTripAndKeepEmptyEmpty) {
  EXPECT_TRUE(Cp936ToUtf16("").empty());
  EXPECT_TRUE(Utf16ToCp936(u"").empty());
  EXPECT_EQ(Cp936ToUtf16("D:\\英雄联盟\\乗"), u"D:\\英雄联盟\\乗");
  for (const AnsiText& text : {AnsiText("abc"), AnsiText("英雄联盟\\LeagueClient"), AnsiText("乗\\億|x")}) {
    EXPECT_EQ(Utf16ToCp936(Cp936ToUtf16(text)), text);
  }
}

}  // namespace
}  // namespace velmora
