#pragma once

// What the benchmark programs share: a stopwatch on the performance counter
// and output the run script reads ("key value" lines, UTF-8).
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/win32/windows_include.h"

namespace velmora::bench {

class Stopwatch {
 public:
  Stopwatch() { QueryPerformanceCounter(&start_); }
  double Milliseconds() const {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start_.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
  }

 private:
  LARGE_INTEGER start_;
};

// Processor time this process has used in user mode, in milliseconds: what
// a walk costs in the program itself, apart from waiting for the system.
inline double UserCpuMilliseconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  const std::uint64_t ticks = (static_cast<std::uint64_t>(user.dwHighDateTime) << 32) | user.dwLowDateTime;
  return static_cast<double>(ticks) / 10000.0;  // 100 ns units
}

inline std::string Utf8From(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

inline void PrintValue(const char* key, double value) { std::printf("%s %.3f\n", key, value); }
inline void PrintCount(const char* key, std::uint64_t value) {
  std::printf("%s %llu\n", key, static_cast<unsigned long long>(value));
}
inline void PrintText(const char* key, const std::wstring& value) {
  std::printf("%s %s\n", key, Utf8From(value).c_str());
}

}  // namespace velmora::bench
