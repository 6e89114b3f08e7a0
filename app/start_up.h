#pragma once

#include "platform/ansi_text.h"

namespace velmora {

// The folder start-up makes current: the program's own directory. For a
// program in a drive's root that directory is "D:", which Windows would read
// as "the current folder of drive D"; it becomes "D:\".
AnsiText StartDirectoryFor(const AnsiText& programDirectory);

}  // namespace velmora
