#pragma once

#include <ostream>

#include "platform/windows_ops.h"

namespace velmora {

// Test failures name a FileResult instead of dumping its bytes.
inline void PrintTo(FileResult result, std::ostream* out) {
  switch (result) {
    case FileResult::kDone: *out << "kDone"; return;
    case FileResult::kHeld: *out << "kHeld"; return;
    case FileResult::kRefused: *out << "kRefused"; return;
  }
  *out << "FileResult(" << static_cast<int>(result) << ")";
}

}  // namespace velmora
