#pragma once

// Texts at the Windows boundary: code page 936 on the program's side,
// UTF-16 on Windows' side, whatever the system's ANSI code page.
#include <cstddef>
#include <string>

#include "platform/ansi_text.h"

namespace velmora {

std::wstring WideFrom936(const AnsiText& text);
AnsiText Cp936FromWide(const wchar_t* text, std::size_t length);
AnsiText Cp936FromWide(const wchar_t* text);  // zero-terminated
// Converts into `out`, reusing its storage: for loops over many names.
void AssignCp936FromWide(const wchar_t* text, std::size_t length, AnsiText& out);

}  // namespace velmora
