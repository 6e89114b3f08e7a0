/*
 * Checks MatchesWildcard and FoldCase against tables of expected answers. Matching ignores ASCII
 * letter case, "*" spans any run of characters (including none), "?" takes one whole character,
 * and the pattern must cover the entire name, not just a prefix or suffix.
 */
#include <gtest/gtest.h>

#include "platform/wildcard.h"

namespace velmora {
namespace {

struct WildcardCase {
  AnsiText pattern;
  AnsiText name;
  bool matches;
};

TEST(Wildcard, MatchesLongNamesLikeTheFileSystem) {
  // "*.log" against "a.log.log" is true because the star can take "a.log", which lines up the
  // pattern's tail with the end of the name. "client.log_old" is false because nothing may follow
  // the ".log".
  const WildcardCase cases[] = {
      {"system.yaml", "system.yaml", true},
      {"system.yaml", "System.YAML", true},
      {"system.yaml", "system.yaml.bak", false},
      {"*.log", "client.log", true},
      {"*.log", "CLIENT.LOG", true},
      {"*.log", ".log", true},
      {"*.log", "client.log_old", false},
      {"*.log", "render.logx", false},
      {"*.log", "a.log.log", true},
      {"*.*", "noextension", true},
      {"*", "anything", true},
      {"?.txt", "a.txt", true},
      {"?.txt", "ab.txt", false},
      {"?.txt", "日.txt", true},    // "?" takes a double-byte character whole
      {"日志.log", "日志.LOG", true},
      {"\x81\x61", "\x81\x41", false},  // second bytes are not case-folded
      {"a*b*c", "aXbYc", true},
      {"a*b*c", "aXbY", false},
  };
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

TEST(Wildcard, FoldCaseLeavesDoubleByteCharactersAlone) {
  EXPECT_EQ(FoldCase("LeagueClient"), "LEAGUECLIENT");
  EXPECT_EQ(FoldCase("\x81\x61x"), "\x81\x61X");
}

}  // namespace
}  // namespace velmora
