#pragma once

#include <ostream>

#include "platform/windows_ops.h"

namespace velmora {

// Test failures name a FileResult or a PathKind instead of dumping its bytes.
inline void PrintTo(FileResult result, std::ostream* out) {
  switch (result) {
    case FileResult::kDone: *out << "kDone"; return;
    case FileResult::kHeld: *out << "kHeld"; return;
    case FileResult::kRefused: *out << "kRefused"; return;
  }
  *out << "FileResult(" << static_cast<int>(result) << ")";
}

inline void PrintTo(WindowsOps::PathKind kind, std::ostream* out) {
  switch (kind) {
    case WindowsOps::PathKind::kNone: *out << "kNone"; return;
    case WindowsOps::PathKind::kFile: *out << "kFile"; return;
    case WindowsOps::PathKind::kFolder: *out << "kFolder"; return;
  }
  *out << "PathKind(" << static_cast<int>(kind) << ")";
}

}  // namespace velmora
