/*
 * Returns the text in front of a separator's first occurrence.
 */
#include "discovery/text_left_of.h"

#include "platform/text_search.h"

namespace velmora {

AnsiText TextLeftOf(const AnsiText& text, const AnsiText& separator) {
  const int position = FindText(text, separator);
  // Positions count from 1; below 1 means not found.
  if (position < 1) return {};
  return text.substr(0, static_cast<std::size_t>(position - 1));
}

}  // namespace velmora
