// The wildcard matcher against a naive recursive matcher.
#include "platform/text_search.h"
#include "platform/wildcard.h"
#include "tests/fuzz/fuzz_input.h"

namespace velmora {
namespace {

// Cuts the text into one string per character, stepping by CharLength from each start, so the
// naive matcher treats a pattern element as "*" or "?" only when it is that whole character.
std::vector<AnsiText> Characters(const AnsiText& text) {
  std::vector<AnsiText> chars;
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) chars.push_back(text.substr(i, CharLength(text, i)));
  return chars;
}

// Single-byte characters match with a to z folded up by 32, so "a" and "A" both become 'A'; any
// longer character must match byte for byte.
bool SameCharacter(const AnsiText& a, const AnsiText& b) {
  if (a.size() != 1 || b.size() != 1) return a == b;
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; };
  return upper(a[0]) == upper(b[0]);
}

// Straight from the definition, remembering answers so that patterns full of
// "*" stay cheap.
struct Naive {
  const std::vector<AnsiText>& p;
  const std::vector<AnsiText>& n;
  // One cell per pair of positions, each running up to and including its end: -1 while unknown,
  // else the answer. It must be declared after p and n, whose sizes it reads.
  std::vector<signed char> memo = std::vector<signed char>((p.size() + 1) * (n.size() + 1), -1);

  bool Match(std::size_t i, std::size_t j) {
    signed char& known = memo[i * (n.size() + 1) + j];
    if (known < 0) known = Compute(i, j);
    return known;
  }
  // A "*" either matches nothing or takes one more name character and stays put; "*g" against
  // "log" tries the rest of the pattern at j = 0, 1, 2.
  bool Compute(std::size_t i, std::size_t j) {
    if (i == p.size()) return j == n.size();
    if (p[i] == "*") return Match(i + 1, j) || (j < n.size() && Match(i, j + 1));
    if (j == n.size()) return false;
    return (p[i] == "?" || SameCharacter(p[i], n[j])) && Match(i + 1, j + 1);
  }
};

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  auto parts = fuzz::SplitInput(data, size, 2);
  const AnsiText& pattern = parts[0];
  const AnsiText& name = parts[1];
  const auto patternChars = Characters(pattern);
  const auto nameChars = Characters(name);
  // Every name matches "*.*", even one without a dot.
  const bool expected = pattern == "*.*" || Naive{patternChars, nameChars}.Match(0, 0);
  FUZZ_CHECK(MatchesWildcard(pattern, name) == expected);
  // Folding both sides through FoldCase never changes the answer.
  FUZZ_CHECK(MatchesWildcard(pattern, name) == MatchesWildcard(FoldCase(pattern), FoldCase(name)));
  return 0;
}
