// The processor count alone in its unit: the benchmark links a stand-in
// for it to measure the program as on a machine with another count.
#include "platform/win32/win32_windows_ops.h"
#include "platform/win32/windows_include.h"

namespace velmora {

std::uint32_t Win32WindowsOps::ProcessorCount() {
  const DWORD count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  return count > 0 ? count : 1;
}

}  // namespace velmora
