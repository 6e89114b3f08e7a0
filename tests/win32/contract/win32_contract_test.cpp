// The contract of the Windows operations, held against Win32WindowsOps on a
// fresh folder under the temporary directory.
#include <map>
#include <string>

#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows_ops.h"
#include "platform/win32/windows_include.h"
#include "tests/platform/contract/ops_contract.h"
#include "tests/win32/harness/files.h"

namespace velmora {
namespace {

// The trailing return is reached only for a value outside the three enumerators the switch names.
std::wstring WideName(NameOutside936 name) {
  switch (name) {
    case NameOutside936::kHangulFolder: return L"\uD55C\uAD6D";
    case NameOutside936::kHangulLog: return L"\uD55C.log";
    case NameOutside936::kAGraveLog: return L"\u00C0.log";
  }
  return L"";
}

// Each path arrives as code page 936 text and goes through WideFrom936 before every W call, so
// names holding characters such as 乗 reach the file system whole. Failures are reported with
// ADD_FAILURE, so a contract test keeps running past a setup step that went wrong.
class Win32World : public ContractWorld {
 public:
  // Members are built in declaration order, so top_ exists before the root below it is made; root_
  // keeps the 936 form the contract is given.
  Win32World() : ops_(ProgramDirectory()), top_(L"contract") {
    const std::wstring root = top_.Path() + L"\\英雄联盟乗";
    root_ = Cp936FromWide(root.c_str());
    // When top_ was not made, the short-circuit skips CreateDirectoryW and one failure is reported
    // either way.
    if (!top_.Made() || !CreateDirectoryW(root.c_str(), nullptr)) ADD_FAILURE() << "cannot make the test folder";
  }

  WindowsOps& Ops() override { return ops_; }
  AnsiText Root() const override { return root_; }

  void MakeFolder(const AnsiText& path) override {
    if (!CreateDirectoryW(WideFrom936(path).c_str(), nullptr)) ADD_FAILURE() << "cannot make folder " << path;
  }
  void MakeFile(const AnsiText& path, const std::string& bytes) override {
    // CREATE_ALWAYS truncates a file that already exists; the handle closes when file leaves scope
    // at the end of the method.
    UniqueFile file(
        CreateFileW(WideFrom936(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // Comparing written with the size catches a short write that WriteFile still reports as a
    // success.
    if (!file || !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
      ADD_FAILURE() << "cannot make file " << path;
    }
  }
  // A file held open with share mode 0 by HoldOpen cannot be opened here, so it reads as nullopt.
  std::optional<std::string> ReadFile(const AnsiText& path) override {
    UniqueFile file(CreateFileW(WideFrom936(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
  }
  bool IsFolder(const AnsiText& path) override {
    const DWORD attributes = GetFileAttributesW(WideFrom936(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }
  // Share mode 0 refuses every other open until Release. A second hold of the same path replaces
  // the entry and closes the earlier handle.
  void HoldOpen(const AnsiText& path) override {
    UniqueFile file(CreateFileW(WideFrom936(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) ADD_FAILURE() << "cannot hold open " << path;
    held_[path] = std::move(file);
  }
  // Erasing closes the handle through UniqueFile's destructor; a path that is not held changes
  // nothing.
  void Release(const AnsiText& path) override { held_.erase(path); }
  void SetReadOnly(const AnsiText& path, bool readOnly) override {
    const std::wstring wide = WideFrom936(path);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    // Only the read-only bit changes; the other attribute bits are kept.
    attributes = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
    // Clearing the bit from a file that has only FILE_ATTRIBUTE_READONLY (0x1) leaves 0, which is
    // passed as FILE_ATTRIBUTE_NORMAL (0x80).
    if (!SetFileAttributesW(wide.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes)) {
      ADD_FAILURE() << "cannot change attributes of " << path;
    }
  }
  void HideAsSystem(const AnsiText& path) override {
    const std::wstring wide = WideFrom936(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        !SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
      ADD_FAILURE() << "cannot hide " << path;
    }
  }
  bool HiddenOrSystem(const AnsiText& path) override {
    const DWORD attributes = GetFileAttributesW(WideFrom936(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
  }
  // Made with the W functions: no code page 936 text names these.
  void MakeOutside936(const AnsiText& folder, NameOutside936 name) override {
    const std::wstring path = WideFrom936(folder) + L"\\" + WideName(name);
    // CREATE_NEW fails when the name already exists; the temporary UniqueFile closes its handle
    // right after valid() is read.
    const bool made = name == NameOutside936::kHangulFolder
                          ? CreateDirectoryW(path.c_str(), nullptr) != 0
                          : UniqueFile(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr))
                                .valid();
    if (!made) ADD_FAILURE() << "cannot make a name outside code page 936 in " << folder;
  }
  bool ExistsOutside936(const AnsiText& folder, NameOutside936 name) override {
    return GetFileAttributesW((WideFrom936(folder) + L"\\" + WideName(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  bool ReadOnlyStopsWrites() override {
    // The probe lives in top_, outside root_, so the trees the tests inspect never see it.
    const std::wstring probe = top_.Path() + L"\\read-only-probe";
    UniqueFile made(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_READONLY,
                                nullptr));
    // The creating handle has share mode 0, so it must be closed first, or the reopen would fail
    // whatever the attribute says.
    made.reset();
    UniqueFile written(
        CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const bool stopped = !written;
    written.reset();
    // The attribute is cleared first because DeleteFileW refuses a read-only file.
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(probe.c_str());
    return stopped;
  }

 private:
  Win32WindowsOps ops_;
  window_test::TempFolder top_;
  AnsiText root_;
  std::map<AnsiText, UniqueFile> held_;  // closed before top_ goes with all it holds
};

// Each test instance calls this, so every test gets a fresh folder.
std::unique_ptr<ContractWorld> MakeWin32World() { return std::make_unique<Win32World>(); }

// Windows keeps a UTF-16 settings file UTF-16 when it sets a key. The
// program never meets one; the stand-in does not model it.
TEST_P(OpsContract, WriteIniValueKeepsAUtf16File) {
  // ASCII becomes UTF-16LE with its byte order mark: "x=" gives FF FE 78 00 3D 00.
  auto utf16 = [](const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
  };
  const AnsiText file = At("bom-UTF-16.cfg");
  world().MakeFile(file, utf16("[General]\r\nx=1\r\n"));
  EXPECT_EQ(ops().WriteIniValue(file, "General", "DX11BetaTest", "1"), FileResult::kDone);
  // A byte comparison catches both a file rewritten as ANSI and a lost byte order mark.
  EXPECT_EQ(world().ReadFile(file), utf16("[General]\r\nx=1\r\nDX11BetaTest=1\r\n"));
}

// The shared contract runs once here, against this single world factory.
INSTANTIATE_TEST_SUITE_P(Win32, OpsContract, ::testing::Values(&MakeWin32World));

}  // namespace
}  // namespace velmora
