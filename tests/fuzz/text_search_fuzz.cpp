// The code page 936 aware text routines against plain references.
#include "platform/text_search.h"
#include "tests/fuzz/fuzz_input.h"

namespace velmora {
namespace {

// Byte offsets where characters start: a byte with its high bit set takes
// the next byte with it.
std::vector<std::size_t> CharacterStarts(const AnsiText& text) {
  std::vector<std::size_t> starts;
  std::size_t i = 0;
  while (i < text.size()) {
    starts.push_back(i);
    i += (static_cast<unsigned char>(text[i]) & 0x80) && i + 1 < text.size() ? 2 : 1;
  }
  return starts;
}

int ReferenceFind(const AnsiText& text, const AnsiText& what) {
  if (what.empty()) return 1;
  for (std::size_t start : CharacterStarts(text)) {
    bool same = start + what.size() <= text.size();
    for (std::size_t k = 0; same && k < what.size(); ++k) same = text[start + k] == what[k];
    if (same) return static_cast<int>(start) + 1;
  }
  return -1;
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  auto parts = fuzz::SplitInput(data, size, 2);
  const AnsiText& text = parts[0];
  const AnsiText& what = parts[1];

  FUZZ_CHECK(FindText(text, what) == ReferenceFind(text, what));

  const auto starts = CharacterStarts(text);
  const bool endsWithBackslash = !starts.empty() && starts.back() == text.size() - 1 && text.back() == '\\';
  FUZZ_CHECK(EndsWithBackslash(text) == endsWithBackslash);
  // A lone lead byte at the end takes an appended "\" as its second byte;
  // names from the file system never end that way.
  const bool loneLeadAtEnd = !starts.empty() && starts.back() == text.size() - 1 &&
                             (static_cast<unsigned char>(text.back()) & 0x80);
  if (!loneLeadAtEnd) FUZZ_CHECK(EndsWithBackslash(WithTrailingBackslash(text)));
  FUZZ_CHECK(CharCount(text) == starts.size());

  // Splitting at "|" and joining again gives the text back, and no part
  // holds a "|" that starts a character.
  const auto pieces = SplitText(text, '|');
  AnsiText joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i) joined += '|';
    joined += pieces[i];
  }
  FUZZ_CHECK(joined == text);
  std::size_t separators = 0;
  for (std::size_t start : starts) separators += text[start] == '|';
  FUZZ_CHECK(pieces.size() == separators + 1);
  return 0;
}
