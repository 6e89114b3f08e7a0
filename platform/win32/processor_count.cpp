// The processor count alone in its unit: the benchmark links a stand-in
// for it to measure the program as on a machine with another count.
#include "platform/win32/win32_windows_ops.h"
#include "platform/win32/windows_include.h"

namespace velmora {

// The processors in the process's affinity mask: a process started with
// fewer (`start /affinity`, a job, a tool pinning it) has only those, and
// more threads than that would only take turns. Windows gives no mask when
// the call fails or the process's threads span several processor groups (a
// mask of 0): then every active processor counts.
std::uint32_t Win32WindowsOps::ProcessorCount() {
  DWORD_PTR processMask = 0;
  DWORD_PTR systemMask = 0;
  DWORD count = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask)) {
    for (; processMask != 0; processMask &= processMask - 1) ++count;
  }
  if (count == 0) count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  return count > 0 ? count : 1;
}

}  // namespace velmora
