// Velmora as on a machine with VELMORA_BENCH_PROCESSORS logical processors:
// linked into a copy of the program in place of the real count, so that
// bench/run.sh can measure the window beside each number of listers.
#include "platform/win32/win32_windows_ops.h"

namespace velmora {

std::uint32_t Win32WindowsOps::ProcessorCount() { return VELMORA_BENCH_PROCESSORS; }

}  // namespace velmora
