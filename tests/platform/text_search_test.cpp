#include <gtest/gtest.h>

#include "platform/text_search.h"

namespace velmora {
namespace {

// "乗" is 81 5C in code page 936 and "億" is 83 7C: their second bytes look
// like "\" and "|".
const AnsiText kJou = "乗";
const AnsiText kOku = "億";

TEST(TextSearch, LiteralsWithAsciiLookingSecondBytes) {
  ASSERT_EQ(kJou, AnsiText("\x81\x5C"));
  ASSERT_EQ(kOku, AnsiText("\x83\x7C"));
}

struct FindCase {
  AnsiText text;
  AnsiText what;
  int position;
};

TEST(TextSearch, FindTextMatchesOnlyOnCharacterBoundaries) {
  const FindCase cases[] = {
      {"D:\\Games\\LOL\\LeagueClient\\system.yaml", "\\LeagueClient", 13},
      {"D:\\LeagueClient\\x\\LeagueClient\\system.yaml", "\\LeagueClient", 3},
      {"abc", "", 1},
      {"", "a", -1},
      {"abc", "abcd", -1},
      {"D:\\game\\leagueclient", "LeagueClient", -1},  // case-sensitive
      {kJou + "LeagueClient", "\\LeagueClient", -1},   // the "\" is the second byte of 乗
      {"x" + kJou + "\\LeagueClient", "\\LeagueClient", 4},
      {"\xC4\xE3", "\xE3", -1},                         // a trail byte never starts a match
      {"a\xC4", "\xC4", 2},                             // a lone lead byte at the end
      {"\xC4", "\xC4\x41", -1},
      {"\xC4\xE3\xC4\xE3", "\xE3\xC4", -1},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindText(c.text, c.what), c.position) << c.text << " / " << c.what;
  }
}

TEST(TextSearch, TrailingBackslashIsACharacterNotAByte) {
  EXPECT_TRUE(EndsWithBackslash("D:\\"));
  EXPECT_FALSE(EndsWithBackslash("D:\\Games"));
  EXPECT_FALSE(EndsWithBackslash(""));
  EXPECT_FALSE(EndsWithBackslash("D:\\" + kJou));
  EXPECT_TRUE(EndsWithBackslash("D:\\" + kJou + "\\"));
  EXPECT_FALSE(EndsWithBackslash("\xC4"));
  EXPECT_EQ(WithTrailingBackslash("D:\\" + kJou), "D:\\" + kJou + "\\");
  EXPECT_EQ(WithTrailingBackslash("D:\\"), "D:\\");
}

TEST(TextSearch, SplitKeepsOrderAndIgnoresSecondBytes) {
  EXPECT_EQ(SplitText("a.txt|b.txt", '|'), (std::vector<AnsiText>{"a.txt", "b.txt"}));
  EXPECT_EQ(SplitText(kOku + ".txt|b", '|'), (std::vector<AnsiText>{kOku + ".txt", "b"}));
  EXPECT_EQ(SplitText("|", '|'), (std::vector<AnsiText>{"", ""}));
  EXPECT_EQ(SplitText("", '|'), (std::vector<AnsiText>{""}));
}

}  // namespace
}  // namespace velmora
