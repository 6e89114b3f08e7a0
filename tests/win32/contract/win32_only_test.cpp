// Windows operations whose effects only Windows can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/win32/folder_acl.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows_ops.h"
#include "platform/win32/windows_include.h"
#include "tests/support/fake_controls.h"
#include "tests/support/file_result_print.h"
#include "tests/win32/harness/files.h"
#include "tweaks/whole_files.h"

namespace velmora {
namespace {

// Wine accepts SetNamedSecurityInfoW but keeps no DACL, so the ACL is
// checked as it is built.
TEST(FolderAcl, OneInheritableAllowEntryForAdministrators) {
  const std::vector<ExplicitAccess> entries{
      {"Administrators", kGenericExecute, AccessMode::kSet, kSubContainersAndObjectsInherit}};
  UniqueLocal acl = BuildFolderAcl(entries);
  ASSERT_TRUE(acl);
  PACL list = static_cast<PACL>(acl.get());
  ASSERT_TRUE(IsValidAcl(list));
  ASSERT_EQ(list->AceCount, 1);

  void* ace = nullptr;
  ASSERT_TRUE(GetAce(list, 0, &ace));
  auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
  EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
  EXPECT_EQ(allowed->Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
  EXPECT_EQ(allowed->Mask, 0x20000000u);

  BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof administrators;
  ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size));
  EXPECT_TRUE(EqualSid(&allowed->SidStart, administrators));
}

TEST(FolderAcl, UnknownTrusteeBuildsNothing) {
  EXPECT_FALSE(BuildFolderAcl({{"没有这个用户", kGenericExecute, AccessMode::kSet, 0}}));
}

using window_test::TempFolder;

class Win32Only : public ::testing::Test {
 protected:
  Win32WindowsOps ops{ProgramDirectory()};
  // For the whole-file steps, which wait for held files with the busy cursor.
  AppState state;
  FakeControls controls;
  App app{state, controls, ops};
};

TEST_F(Win32Only, FolderDaclReadsAndWritesOnAFolderThatExists) {
  const TempFolder folder(L"配置");
  ASSERT_TRUE(folder.Made());
  const AnsiText path = Cp936FromWide(folder.Path().c_str());
  const std::vector<ExplicitAccess> entries{
      {"Administrators", kGenericExecute, AccessMode::kSet, kSubContainersAndObjectsInherit}};

  EXPECT_TRUE(ops.ReadFolderDacl(path));
  EXPECT_TRUE(ops.WriteFolderDacl(path, entries));
  EXPECT_FALSE(ops.ReadFolderDacl(path + "\\不存在"));
  EXPECT_FALSE(ops.WriteFolderDacl(path + "\\不存在", entries));
}

TEST_F(Win32Only, ProgramDirectoryIsTheFolderOfTheProgram) {
  wchar_t module[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::wstring path(module, length);
  const AnsiText expected = Cp936FromWide(path.c_str(), path.rfind(L'\\'));
  EXPECT_EQ(ProgramDirectory(), expected);
  EXPECT_EQ(ops.RunDirectory(), expected);
  EXPECT_NE(expected.back(), '\\');
  EXPECT_TRUE(ops.FileExists(expected + "\\velmora_contract_tests.exe"));
}

TEST_F(Win32Only, SnapshotListsThisProgram) {
  std::vector<ProcessEntry> processes{{1, "stale"}};
  ASSERT_TRUE(ops.SnapshotProcesses(processes));
  const auto self = std::find_if(processes.begin(), processes.end(), [](const ProcessEntry& p) {
    return p.processId == GetCurrentProcessId();
  });
  ASSERT_NE(self, processes.end());
  EXPECT_EQ(self->exeFile, "velmora_contract_tests.exe");
  EXPECT_EQ(std::count_if(processes.begin(), processes.end(), [](const ProcessEntry& p) { return p.exeFile == "stale"; }),
            0);
}

TEST_F(Win32Only, RunCommandLineReportsWhetherTheProcessStarted) {
  EXPECT_TRUE(ops.RunCommandLine("cmd.exe /c exit 0"));
  EXPECT_FALSE(ops.RunCommandLine("不存在的程序.exe /x"));
}

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    ++*reinterpret_cast<int*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(Win32Only, DrainDispatchesWaitingMessagesAndLeavesTheQuitMessage) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = CountingProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"VelmoraDrainTest";
  ASSERT_TRUE(RegisterClassW(&windowClass));
  HWND window = CreateWindowW(L"VelmoraDrainTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  int dispatched = 0;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&dispatched));

  PostMessageW(window, WM_APP, 0, 0);
  PostMessageW(window, WM_APP, 0, 0);
  PostQuitMessage(7);
  ops.DrainMessages();
  EXPECT_EQ(dispatched, 2);

  // The message loop above the drain still gets the quit message.
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 7u);
  DestroyWindow(window);
  UnregisterClassW(L"VelmoraDrainTest", windowClass.hInstance);
}

TEST_F(Win32Only, DrivesIncludeTheSystemDrive) {
  const std::vector<DriveInfo> drives = ops.ListDrives();
  const auto c = std::find_if(drives.begin(), drives.end(), [](const DriveInfo& d) { return d.letter == 'C'; });
  ASSERT_NE(c, drives.end());
  EXPECT_EQ(c->kind, DriveKind::kFixed);
}

int BitsOf(DWORD_PTR mask) {
  int bits = 0;
  for (; mask != 0; mask >>= 1) bits += static_cast<int>(mask & 1);
  return bits;
}

// The listing threads follow the processors the process may use, not the
// machine's: each affinity the process is given, then the one it had.
TEST_F(Win32Only, ProcessorCountIsTheProcessorsOfTheAffinityMask) {
  DWORD_PTR own = 0;
  DWORD_PTR system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &own, &system));
  ASSERT_NE(own, 0u);
  const DWORD_PTR one = own & (~own + 1);  // its lowest processor
  const DWORD_PTR others = own & ~one;
  const DWORD_PTR two = one | (others & (~others + 1));  // and the next one, if it has one
  for (const DWORD_PTR mask : {one, two, own}) {
    SCOPED_TRACE(mask);
    EXPECT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), mask));
    EXPECT_EQ(ops.ProcessorCount(), static_cast<std::uint32_t>(BitsOf(mask)));
  }
  EXPECT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), own));
}

// The swapped-in file keeps the attributes the client's file had.
TEST_F(Win32Only, SwapInFileKeepsTheTargetsAttributes) {
  const TempFolder folder(L"乗");
  ASSERT_TRUE(folder.Made());
  const AnsiText target = Cp936FromWide((folder.Path() + L"\\system.yaml").c_str());
  const AnsiText temporary = TemporaryFor(target);
  ASSERT_EQ(ops.WriteFlushedFile(target, "old"), FileResult::kDone);
  ASSERT_TRUE(SetFileAttributesW(WideFrom936(target).c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_EQ(ops.WriteFlushedFile(temporary, "new"), FileResult::kDone);
  EXPECT_EQ(ops.SwapInFile(temporary, target), FileResult::kDone);
  const DWORD attributes = GetFileAttributesW(WideFrom936(target).c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
  std::string bytes;
  EXPECT_EQ(ops.ReadFileBytes(target, bytes), FileResult::kDone);
  EXPECT_EQ(bytes, "new");
}

// A scanner that opened a file with delete sharing keeps its name taken after
// the file is deleted, until it lets go: writing that name again is refused
// as for a held file, and is worth waiting for.
TEST_F(Win32Only, ANameWhoseDeletionIsPendingCountsAsHeld) {
  const TempFolder folder(L"待删");
  ASSERT_TRUE(folder.Made());
  const AnsiText temporary = TemporaryFor(Cp936FromWide((folder.Path() + L"\\system.yaml").c_str()));
  ASSERT_EQ(ops.WriteFlushedFile(temporary, "left over"), FileResult::kDone);
  UniqueFile scanner(CreateFileW(WideFrom936(temporary).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(scanner);
  ASSERT_EQ(ops.DeleteFile(temporary), FileResult::kDone);
  const FileResult rewrite = ops.WriteFlushedFile(temporary, "new");
  if (Done(rewrite)) GTEST_SKIP() << "this platform frees the name at once";
  EXPECT_EQ(rewrite, FileResult::kHeld);
  scanner.reset();
  EXPECT_EQ(ops.WriteFlushedFile(temporary, "new"), FileResult::kDone);
}

// A full disk: CopyFileW would leave a partial backup there, which a later
// click would take for a whole one. The test command mounts a small file
// system and names its Unix folder in VELMORA_SMALL_DISK (Wine shows the Unix
// root as Z:).
TEST_F(Win32Only, FullDiskPublishesNoBackupAndKeepsTheLiveFile) {
  const char* small = std::getenv("VELMORA_SMALL_DISK");
  if (!small || !*small) GTEST_SKIP() << "no small file system to fill (VELMORA_SMALL_DISK)";
  std::wstring folder = L"Z:" + WideFrom936(small);
  std::replace(folder.begin(), folder.end(), L'/', L'\\');
  folder += L"\\满盘乗";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const AnsiText live = Cp936FromWide((folder + L"\\system.yaml").c_str());
  const AnsiText backup = live + ".bak";
  const std::string original(3000, 'c');
  ASSERT_EQ(ops.WriteFlushedFile(live, original), FileResult::kDone);
  // Everything left goes to a filler file.
  const std::wstring filler = folder + L"\\filler";
  {
    UniqueFile file(CreateFileW(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    ASSERT_TRUE(file);
    const std::string chunk(512, 'f');
    DWORD written = 0;
    while (WriteFile(file.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &written, nullptr) &&
           written == chunk.size()) {
    }
  }
  std::string bytes;
  HeldFileBudget budget(ops);  // nothing is held here: nothing waits
  EXPECT_EQ(TakeBackup(app, budget, live, backup), BackupResult::kFailed);
  EXPECT_FALSE(ops.FileExists(backup));
  EXPECT_FALSE(ops.FileExists(TemporaryFor(backup)));
  EXPECT_FALSE(ReplaceLiveFile(app, budget, live, std::string(5000, 't')));
  EXPECT_EQ(ops.ReadFileBytes(live, bytes), FileResult::kDone);
  EXPECT_EQ(bytes, original);
  EXPECT_FALSE(ops.FileExists(TemporaryFor(live)));

  // With room again the same calls succeed.
  DeleteFileW(filler.c_str());
  EXPECT_EQ(TakeBackup(app, budget, live, backup), BackupResult::kTaken);
  EXPECT_EQ(ops.ReadFileBytes(backup, bytes), FileResult::kDone);
  EXPECT_EQ(bytes, original);
  EXPECT_TRUE(ReplaceLiveFile(app, budget, live, "template"));
  EXPECT_EQ(ops.ReadFileBytes(live, bytes), FileResult::kDone);
  EXPECT_EQ(bytes, "template");
  for (const AnsiText& path : {live, backup}) DeleteFileW(WideFrom936(path).c_str());
  RemoveDirectoryW(folder.c_str());
}

// Every text crosses code page 936 here, whatever the system's ANSI code
// page; "乗" ends with the byte of "\".
TEST(WideText, ConvertsThroughCodePage936BothWays) {
  EXPECT_EQ(WideFrom936(""), L"");
  EXPECT_EQ(Cp936FromWide(L""), "");
  EXPECT_EQ(WideFrom936("D:\\英雄联盟\\游戏乗\\Game"), L"D:\\英雄联盟\\游戏乗\\Game");
  EXPECT_EQ(Cp936FromWide(L"D:\\英雄联盟\\游戏乗"), "D:\\英雄联盟\\游戏乗");
  for (const AnsiText& text : {AnsiText("abc"), AnsiText("友情提示：请选择驱动器，再进行操作"), AnsiText("乗\\億|x")}) {
    EXPECT_EQ(Cp936FromWide(WideFrom936(text).c_str()), text);
  }
}

// A text either comes back exactly or not at all: best fit would give "à"
// for "À" and "?" for a Hangul syllable, both names of other files.
TEST(WideText, OnlyTextsWithAnExactCodePage936FormConvert) {
  const struct {
    std::wstring wide;
    bool converts;
    const char* text;
  } cases[] = {
      {L"system.yaml", true, "system.yaml"},
      {std::wstring(L"\x01 ?*\x7F\0x", 7), true, nullptr},  // ASCII as it is, a zero too
      {L"游戏乗.log", true, "游戏乗.log"},
      {L"\u00E0.log", true, "\xA8\xA4.log"},
      {L"?\u6E38", true, "?游"},  // a "?" of its own is no default character
      {L"\u00C0.log", false, ""},
      {L"\uD55C.log", false, ""},
      {L"英雄\uD55C", false, ""},
      {L"?\u00C0", false, ""},
      {L"\U0001F600", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text ? c.text : "ASCII"));
    AnsiText out = "stale";
    EXPECT_EQ(AssignCp936FromWide(c.wide.data(), c.wide.size(), out), c.converts);
    const std::string expected = c.text ? std::string(c.text) : std::string(c.wide.begin(), c.wide.end());
    EXPECT_EQ(out, expected);
  }
}

}  // namespace
}  // namespace velmora
