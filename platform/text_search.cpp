/*
 * Walks code page 936 text one character at a time with CharLength, so a second byte equal to an
 * ASCII byte is never taken as a match start, a separator or a trailing backslash.
 */
#include "platform/text_search.h"

namespace velmora {

int FindText(const AnsiText& text, const AnsiText& what) {
  if (what.size() > text.size()) return -1;
  // Only character starts are tried. For example, with bytes 0x81 0x5C 0x5C and a `what` of "\",
  // the second byte is skipped and 3 is returned.
  for (std::size_t pos = 0; pos + what.size() <= text.size(); pos += CharLength(text, pos)) {
    if (text.compare(pos, what.size(), what) == 0) return static_cast<int>(pos) + 1;
  }
  return -1;
}

bool EndsWithBackslash(const AnsiText& text) {
  std::size_t last = AnsiText::npos;
  // Remembers where the last character starts; empty text leaves npos and gives false.
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) last = pos;
  return last != AnsiText::npos && CharLength(text, last) == 1 && text[last] == '\\';
}

AnsiText WithTrailingBackslash(AnsiText text) {
  if (!EndsWithBackslash(text)) text += '\\';
  return text;
}

std::vector<AnsiText> SplitText(const AnsiText& text, char separator) {
  std::vector<AnsiText> parts;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
    if (text[pos] == separator && CharLength(text, pos) == 1) {
      parts.push_back(text.substr(start, pos - start));
      start = pos + 1;
    }
  }
  // The tail after the last separator is always added. So empty text gives one empty part, and
  // "a|" gives "a" and "".
  parts.push_back(text.substr(start));
  return parts;
}

std::size_t CharCount(const AnsiText& text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) ++count;
  return count;
}

}  // namespace velmora
