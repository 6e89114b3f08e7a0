#pragma once

#include <cstdint>

#include "platform/windows_ops.h"

namespace velmora {

// Says when a fixed number of milliseconds of the tick counter has passed
// since it last said so. Survives the counter's wrap after 49.7 days.
class TickInterval {
 public:
  TickInterval(WindowsOps& ops, std::uint32_t milliseconds)
      : ops_(ops), milliseconds_(milliseconds), start_(ops.TickCount()) {}

  // True when the interval has passed; the next interval starts now.
  bool Due() {
    const std::uint32_t now = ops_.TickCount();
    if (now - start_ < milliseconds_) return false;
    start_ = now;
    return true;
  }

 private:
  WindowsOps& ops_;
  std::uint32_t milliseconds_;
  std::uint32_t start_;
};

}  // namespace velmora
