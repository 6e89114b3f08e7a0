#pragma once

#include <vector>

#include "platform/ansi_text.h"

namespace velmora {

// The entries of a list in order, for comparing with an expected vector.
inline std::vector<AnsiText> Entries(const TextList& list) {
  std::vector<AnsiText> out;
  for (std::int32_t i = 1; i <= list.Size(); ++i) out.push_back(list.At(i));
  return out;
}

}  // namespace velmora
