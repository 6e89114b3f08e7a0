#pragma once

// Texts at the Windows boundary: code page 936 on the program's side,
// UTF-16 on Windows' side, whatever the system's ANSI code page.
#include <cstddef>
#include <string>

#include "platform/ansi_text.h"

namespace velmora {

std::wstring WideFrom936(const AnsiText& text);

// Converts into `out`, reusing its storage (for loops over many names).
// False, with `out` empty, when a character has no exact code page 936 form
// (a Hangul syllable, an emoji, "À"): Windows would otherwise best-fit it
// onto another character, and the text would name another file.
bool AssignCp936FromWide(const wchar_t* text, std::size_t length, AnsiText& out);
// The same, giving an empty text for one with no exact code page 936 form.
AnsiText Cp936FromWide(const wchar_t* text, std::size_t length);
AnsiText Cp936FromWide(const wchar_t* text);  // zero-terminated

}  // namespace velmora
