#pragma once

#include <cstddef>

#include "platform/ansi_text.h"

namespace velmora {

// Code page 936 texts: a byte with its high bit set starts a two-byte
// character, whose second byte may look like any ASCII character, "\" and
// "|" included. Every routine here walks texts one character at a time.

inline bool IsLeadByte(unsigned char byte) { return byte >= 0x80; }

// Length in bytes of the character starting at `pos`; a lead byte at the very
// end of the text counts as a character of its own.
inline std::size_t CharLength(const AnsiText& text, std::size_t pos) {
  return IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// 1-based byte position of the first occurrence of `what` in `text` that
// starts on a character boundary, or -1. Bytes are compared exactly.
int FindText(const AnsiText& text, const AnsiText& what);

// True when the last character of `text` is a single-byte "\" (the second
// byte of a character such as "乗" does not count).
bool EndsWithBackslash(const AnsiText& text);

// `text` with a "\" appended unless it already ends with one.
AnsiText WithTrailingBackslash(AnsiText text);

// Splits at every single-byte `separator`, keeping the order; the second
// byte of a double-byte character never splits.
std::vector<AnsiText> SplitText(const AnsiText& text, char separator);

// Number of characters (UTF-16 units for code page 936 text).
std::size_t CharCount(const AnsiText& text);

}  // namespace velmora
