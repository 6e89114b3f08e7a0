#include <gtest/gtest.h>

#include "tests/win32/harness/harness.h"

#include <shellapi.h>

int main(int argc, char** argv) {
  // Window positions and sizes in physical pixels, as the program sees them.
  SetProcessDPIAware();
  testing::InitGoogleTest(&argc, argv);
  int wideCount = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
  velmora::window_test::ParseSettings(wideCount, wide);
  LocalFree(wide);
  return RUN_ALL_TESTS();
}
