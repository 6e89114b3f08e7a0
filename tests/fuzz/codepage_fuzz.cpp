// Code page 936 <-> UTF-16 conversions: no crash, empty stays empty, and
// text that converted cleanly converts back to the same bytes.
#include "platform/codepage936.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  const AnsiText bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string wide = Cp936ToUtf16(bytes);
  FUZZ_CHECK(wide.empty() == bytes.empty());
  if (wide.find(u'\xFFFD') == std::u16string::npos) {
    FUZZ_CHECK(Utf16ToCp936(wide) == bytes);
  }
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  const AnsiText narrow = Utf16ToCp936(units);
  FUZZ_CHECK(narrow.empty() == units.empty());
  return 0;
}
