// The stand-in's INI writing: the key reads back, a second write changes
// nothing, and every other line of the file is kept in order.
#include "platform/wildcard.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/fake_windows.h"

namespace velmora {
namespace {

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Value of the first `key` in the first `section`, as a reader of the file
// would see it.
std::optional<std::string> Read(const std::string& bytes, const std::string& section, const std::string& key) {
  bool inSection = false, seen = false;
  const std::string kUtf8Mark = "\xEF\xBB\xBF";
  const bool marked = bytes.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0;
  for (const std::string& line : Lines(marked ? bytes.substr(kUtf8Mark.size()) : bytes)) {
    std::string t = Trim(line);
    if (!t.empty() && t[0] == '[' && t.find(']') != std::string::npos) {
      if (seen) return std::nullopt;
      inSection = FoldCase(Trim(t.substr(1, t.find(']') - 1))) == FoldCase(section);
      seen = inSection;
      continue;
    }
    auto eq = line.find('=');
    if (inSection && eq != std::string::npos && FoldCase(Trim(line.substr(0, eq))) == FoldCase(key)) {
      return line.substr(eq + 1);
    }
  }
  return std::nullopt;
}

// Whether every line of `part` appears in `whole`, in the same order.
bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  std::size_t next = 0;
  for (const std::string& line : part) {
    while (next < whole.size() && whole[next] != line) ++next;
    if (next == whole.size()) return false;
    ++next;
  }
  return true;
}

bool Plain(const std::string& s, bool allowEmpty) {
  if (s.empty()) return allowEmpty;
  if (s != Trim(s)) return false;
  for (char c : s) {
    if (c == '\r' || c == '\n' || c == '=' || c == '[' || c == ']' || c == ';' || c == 0) return false;
  }
  return true;
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  auto parts = fuzz::SplitInput(data, size, 4);
  const std::string &file = parts[0], &section = parts[1], &key = parts[2], &value = parts[3];
  if (!Plain(section, false) || !Plain(key, false) || !Plain(value, true)) return 0;
  // UTF-16 files are read and written as UTF-16; the contract suite covers them.
  if (file.compare(0, 2, "\xFF\xFE") == 0) return 0;

  FakeWindows windows;
  const AnsiText path = "C:\\Game\\Config\\game.cfg";
  windows.AddFile(path, file);
  FUZZ_CHECK(windows.WriteIniValue(path, section, key, value));
  const std::string once = *windows.Bytes(path);
  FUZZ_CHECK(Read(once, section, key) == value);
  FUZZ_CHECK(windows.WriteIniValue(path, section, key, value));
  FUZZ_CHECK(*windows.Bytes(path) == once);

  // The old lines, less at most the one replaced, appear in the new file in
  // order.
  const auto before = Lines(file);
  const auto after = Lines(once);
  bool kept = IsSubsequence(before, after);
  for (std::size_t replaced = 0; !kept && replaced < before.size(); ++replaced) {
    auto others = before;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(replaced));
    kept = IsSubsequence(others, after);
  }
  FUZZ_CHECK(kept);
  return 0;
}
