// Stands in for WeGame: a process that shows nothing and waits until the
// test that started it ends it. The test copies it under the names to try.
#include "platform/win32/windows_include.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Sleep(INFINITE);
  return 0;
}
