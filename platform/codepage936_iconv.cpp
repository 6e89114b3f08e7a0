// Native (non-Windows) conversions through iconv; the Windows build uses
// platform/win32/codepage936.cpp instead.
#include <iconv.h>

#include <cerrno>

#include "platform/codepage936.h"

namespace velmora {
namespace {

// Converts with iconv, replacing each sequence it cannot convert by
// `replacement` (already in the target encoding) and skipping one input unit.
std::string Convert(const char* to, const char* from, const char* input, std::size_t size, std::size_t unit,
                    const std::string& replacement) {
  // When iconv cannot open this pair of encodings the result is empty, the same as for empty
  // input.
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  char buffer[1024];
  char* in = const_cast<char*>(input);
  std::size_t left = size;
  // Output goes through a 1024-byte buffer that is appended after every call; E2BIG only means the
  // buffer filled, so the loop calls again with the input that is left.
  while (left > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t r = iconv(cd, &in, &left, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    // Any other failure, such as an invalid or incomplete sequence, appends one replacement and
    // skips one input unit: 1 byte from code page 936, or 2 bytes (one UTF-16 unit) from UTF-16LE.
    // The following input is then read afresh.
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += replacement;
      std::size_t skip = left < unit ? left : unit;
      in += skip;
      left -= skip;
      // Resets the conversion state after a skip so that the next call starts clean.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::u16string Cp936ToUtf16(const AnsiText& text) {
  if (text.empty()) return {};
  // U+FFFD written as UTF-16LE bytes, low byte first.
  const std::string bytes = Convert("UTF-16LE", "CP936", text.data(), text.size(), 1, std::string("\xFD\xFF", 2));
  // Rebuilds each unit from its little-endian byte pair; for example, the bytes 0xFD 0xFF give
  // 0xFFFD.
  std::u16string wide(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) {
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return wide;
}

AnsiText Utf16ToCp936(const std::u16string& text) {
  if (text.empty()) return {};
  // Lays each unit out little-endian, so that iconv reads UTF-16LE whatever the host order; for
  // example, 0x4E2D becomes the bytes 0x2D 0x4E.
  std::string bytes(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  // Each UTF-16 unit that cannot be mapped becomes a single "?".
  return Convert("CP936", "UTF-16LE", bytes.data(), bytes.size(), 2, "?");
}

}  // namespace velmora
