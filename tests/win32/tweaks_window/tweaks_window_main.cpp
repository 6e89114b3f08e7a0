#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/win32/tweaks_window/tweaks_window_fixture.h"
#include "tests/win32/window/harness.h"

#include <shellapi.h>

int main(int argc, char** argv) {
  // Window rectangles in physical pixels, as the program sees them.
  SetProcessDPIAware();
  testing::InitGoogleTest(&argc, argv);
  int wideCount = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
  velmora::window_test::ParseSettings(wideCount, wide);
  for (int i = 1; i < wideCount; ++i) {
    std::wstring argument = wide[i];
    if (argument.rfind(L"--shots=", 0) != 0) continue;
    std::wstring folder = argument.substr(8);
    // A Unix path from the runner: Wine shows the Unix root as Z:.
    if (!folder.empty() && folder[0] == L'/') folder = L"Z:" + folder;
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    velmora::window_test::SetScreenshotFolder(folder);
  }
  LocalFree(wide);
  return RUN_ALL_TESTS();
}
