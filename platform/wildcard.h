#pragma once

#include "platform/ansi_text.h"

namespace velmora {

// Matches a file name against a wildcard pattern the way the Windows file
// system matches long names: "*" stands for any run of characters, "?" for
// one character, "*.*" for every name; ASCII letters match in either case,
// and a double-byte character only matches itself, as one unit.
bool MatchesWildcard(const AnsiText& pattern, const AnsiText& name);

// True when the pattern holds "*" or "?".
bool HasWildcard(const AnsiText& pattern);

// ASCII letters of single-byte characters in upper case; double-byte
// characters unchanged. The key the file system compares names by.
AnsiText FoldCase(const AnsiText& text);

}  // namespace velmora
