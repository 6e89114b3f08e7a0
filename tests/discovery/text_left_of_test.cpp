#include "discovery/text_left_of.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct LeftOfCase {
  AnsiText text;
  AnsiText separator;
  AnsiText expected;
};

// 乗 is 81 5C: its second byte looks like "\". 你 is C4 E3.
TEST(TextLeftOf, CutsAtTheFirstWholeCharacterMatch) {
  const LeftOfCase cases[] = {
      {"D:\\Games\\LOL\\LeagueClient\\system.yaml", "\\LeagueClient", "D:\\Games\\LOL"},
      {"D:\\LeagueClient\\x\\LeagueClient\\system.yaml", "\\LeagueClient", "D:"},
      {"D:\\英雄联盟\\LeagueClient\\system.yaml", "\\LeagueClient", "D:\\英雄联盟"},
      {"E:\\Tools\\MyLeagueClient\\system.yaml", "\\LeagueClient", ""},
      {"D:\\game\\leagueclient\\system.yaml", "\\LeagueClient", ""},
      {"D:\\乗LeagueClient\\system.yaml", "\\LeagueClient", ""},
      {"D:\\乗\\LeagueClient\\system.yaml", "\\LeagueClient", "D:\\乗"},
      {"\\LeagueClient", "\\LeagueClient", ""},
      {"abc", "", ""},
      {"", "\\", ""},
      {"你", "\xE3", ""},       // a second byte is never a match
      {"a\xC4", "\xC4", "a"},   // a lone lead byte at the very end
      {"a\xC4", "\xC4\x41", ""},
  };
  for (const LeftOfCase& c : cases) {
    EXPECT_EQ(TextLeftOf(c.text, c.separator), c.expected) << c.text << " / " << c.separator;
  }
}

}  // namespace
}  // namespace velmora
