/*
 * Matches and case-folds code page 936 names one character at a time. A double-byte character is
 * one unit compared byte for byte, while single-byte ASCII letters compare through upper case.
 * MatchesWildcard keeps one backtrack point at the last "*". Whenever the rest of the pattern
 * fails, it retries with that star taking one more name character.
 */
#include "platform/wildcard.h"

#include "platform/text_search.h"

namespace velmora {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameChar(const AnsiText& a, std::size_t pa, std::size_t la, const AnsiText& b, std::size_t pb, std::size_t lb) {
  if (la != lb) return false;
  // Single-byte characters compare case-insensitively for ASCII letters only; two-byte characters
  // compare exactly.
  if (la == 1) return Upper(a[pa]) == Upper(b[pb]);
  return a.compare(pa, la, b, pb, lb) == 0;
}

}  // namespace

bool HasWildcard(const AnsiText& pattern) {
  for (std::size_t pos = 0; pos < pattern.size(); pos += CharLength(pattern, pos)) {
    if (CharLength(pattern, pos) == 1 && (pattern[pos] == '*' || pattern[pos] == '?')) return true;
  }
  return false;
}

AnsiText FoldCase(const AnsiText& text) {
  AnsiText folded = text;
  for (std::size_t pos = 0; pos < folded.size(); pos += CharLength(folded, pos)) {
    if (CharLength(folded, pos) == 1) folded[pos] = Upper(folded[pos]);
  }
  return folded;
}

bool MatchesWildcard(const AnsiText& pattern, const AnsiText& name) {
  // Shortcut for the two patterns that match every name, the empty name included, which the loop
  // alone would not match against "*.*".
  if (pattern == "*.*" || pattern == "*") return true;
  // Greedy match with one backtrack point: the last "*" seen.
  std::size_t p = 0, n = 0;
  std::size_t starP = AnsiText::npos, starN = 0;
  while (n < name.size()) {
    const std::size_t nl = CharLength(name, n);
    if (p < pattern.size()) {
      const std::size_t pl = CharLength(pattern, p);
      if (pl == 1 && pattern[p] == '*') {
        starP = p++;
        starN = n;
        continue;
      }
      if ((pl == 1 && pattern[p] == '?') || SameChar(pattern, p, pl, name, n, nl)) {
        p += pl;
        n += nl;
        continue;
      }
    }
    // With no "*" to fall back on, a mismatch is final.
    if (starP == AnsiText::npos) return false;
    p = starP + 1;
    // Lets the last "*" take one more name character, then retries the pattern after it. For
    // example, with "*b" on "ab", the first try fails at "a", the star takes "a", and then "b"
    // matches.
    starN += CharLength(name, starN);
    n = starN;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Once the name is used up, only trailing "*"s may remain; so "a*" matches "a" but "a?" does
  // not.
  return p == pattern.size();
}

}  // namespace velmora
