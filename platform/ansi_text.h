#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// Every caption, path and message of the program is a byte string in code
// page 936 (GBK). Sources are compiled with -fexec-charset=CP936, so narrow
// literals already hold those bytes. Equality is byte for byte.
using AnsiText = std::string;

// A growable list of texts, indexed from 1.
class TextList {
 public:
  void Append(AnsiText text) { entries_.push_back(std::move(text)); }
  std::int32_t Size() const { return static_cast<std::int32_t>(entries_.size()); }
  // Entry `index`, counted from 1.
  const AnsiText& At(std::int32_t index) const { return entries_.at(static_cast<std::size_t>(index - 1)); }

 private:
  std::vector<AnsiText> entries_;
};

// A Windows COLORREF: 0x00BBGGRR.
using ColorRef = std::uint32_t;

// The colours handlers give to captions.
struct StatusColor {
  static constexpr ColorRef kBlue = 0xFF0000;
  static constexpr ColorRef kTeal = 0x808000;
  static constexpr ColorRef kRed = 255;
};

}  // namespace velmora
