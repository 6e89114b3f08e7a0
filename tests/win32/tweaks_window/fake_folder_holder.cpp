// Stands in for a program working in a folder (the game client in its Cross
// folder): holds the folder named on its command line open without
// FILE_SHARE_DELETE, so that nobody can rename or remove it, sets the event
// named after it once it does, and waits until the test that started it
// ends it.
//
//   FolderHolder.exe FOLDER EVENT_NAME
#include "platform/win32/windows_include.h"

#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count != 3) return 2;
  const HANDLE folder = CreateFileW(arguments[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return 1;
  const HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, arguments[2]);
  if (held == nullptr || !SetEvent(held)) return 1;
  Sleep(INFINITE);
  return 0;
}
