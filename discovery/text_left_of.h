#pragma once

#include "platform/ansi_text.h"

namespace velmora {

// The part of `text` in front of the first occurrence of `separator`, found
// character by character in code page 936; empty text when it does not occur.
AnsiText TextLeftOf(const AnsiText& text, const AnsiText& separator);

}  // namespace velmora
