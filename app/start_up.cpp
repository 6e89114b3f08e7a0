#include "app/start_up.h"

namespace velmora {

// Only a bare "X:" gains a backslash, so "D:" becomes "D:\"; a longer path is returned unchanged.
AnsiText StartDirectoryFor(const AnsiText& programDirectory) {
  if (programDirectory.size() == 2 && programDirectory[1] == ':') return programDirectory + "\\";
  return programDirectory;
}

}  // namespace velmora
