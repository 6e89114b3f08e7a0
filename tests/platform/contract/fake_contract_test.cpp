// The contract of the Windows operations, held against the stand-in.
#include "tests/platform/contract/ops_contract.h"
#include "tests/support/fake_windows.h"

namespace velmora {
namespace {

const char* Spelling(NameOutside936 name) {
  switch (name) {
    case NameOutside936::kHangulFolder: return "U+D55C U+AD6D";
    case NameOutside936::kHangulLog: return "U+D55C.log";
    case NameOutside936::kAGraveLog: return "U+00C0.log";
  }
  return "";
}

// Every setup and inspection goes to the one FakeWindows that is also the WindowsOps under test,
// so the checks see the state the operations left.
class FakeWorld : public ContractWorld {
 public:
  WindowsOps& Ops() override { return windows_; }
  // The root ends in 乗, whose last code page 936 byte is that of "\", so every name built on it
  // goes through that case.
  AnsiText Root() const override { return "D:\\测试\\英雄联盟乗"; }

  void MakeFolder(const AnsiText& path) override { windows_.AddDirectory(path); }
  void MakeFile(const AnsiText& path, const std::string& bytes) override { windows_.AddFile(path, bytes); }
  std::optional<std::string> ReadFile(const AnsiText& path) override { return windows_.Bytes(path); }
  bool IsFolder(const AnsiText& path) override { return windows_.IsDir(path); }
  void HoldOpen(const AnsiText& path) override { windows_.SetHeldOpen(path, true); }
  void Release(const AnsiText& path) override { windows_.SetHeldOpen(path, false); }
  void SetReadOnly(const AnsiText& path, bool readOnly) override { windows_.SetReadOnly(path, readOnly); }
  // Sets both attributes; HiddenOrSystem stays true while either one remains.
  void HideAsSystem(const AnsiText& path) override {
    windows_.SetHidden(path);
    windows_.SetSystem(path);
  }
  bool HiddenOrSystem(const AnsiText& path) override { return windows_.IsHidden(path) || windows_.IsSystem(path); }
  void MakeOutside936(const AnsiText& folder, NameOutside936 name) override {
    windows_.AddEntryOutside936(folder, Spelling(name));
  }
  bool ExistsOutside936(const AnsiText& folder, NameOutside936 name) override {
    return windows_.HasEntryOutside936(folder, Spelling(name));
  }

  // The root folder exists from the start, before any test makes something under it.
  FakeWorld() { windows_.AddDirectory(Root()); }

 private:
  FakeWindows windows_;
};

std::unique_ptr<ContractWorld> MakeFakeWorld() { return std::make_unique<FakeWorld>(); }

INSTANTIATE_TEST_SUITE_P(FakeWindows, OpsContract, ::testing::Values(&MakeFakeWorld));

// Windows refuses CREATE_ALWAYS with FILE_ATTRIBUTE_NORMAL on an existing
// hidden or system file; Wine does not, so only the stand-in can show it.
TEST(FakeWindowsRules, WriteFlushedFileRefusesAHiddenOrSystemFileForGood) {
  FakeWindows windows;
  windows.AddFile("D:\\隐藏.tmp", "hidden");
  windows.AddFile("D:\\系统.tmp", "system");
  windows.SetHidden("D:\\隐藏.tmp");
  windows.SetSystem("D:\\系统.tmp");
  for (const AnsiText path : {"D:\\隐藏.tmp", "D:\\系统.tmp"}) {
    // A hidden or system file is refused each time until ClearFileAttributes, after which the same
    // write is done.
    EXPECT_EQ(windows.WriteFlushedFile(path, "x"), FileResult::kRefused) << path;
    EXPECT_EQ(windows.ClearFileAttributes(path), FileResult::kDone) << path;
    EXPECT_EQ(windows.WriteFlushedFile(path, "x"), FileResult::kDone) << path;
  }
}

// A hold for a while ends on the stand-in's clock, which Sleep advances; a
// hold on a name with no file starts with each file written there.
TEST(FakeWindowsRules, AHoldForAWhileEndsOnTheStandInsClock) {
  FakeWindows windows;
  windows.AddFile("D:\\a.yaml", "a");
  windows.HoldFor("D:\\a.yaml", 500);
  // No b.tmp exists yet, so this hold waits for a write there to begin.
  windows.HoldFor("D:\\b.tmp", 300);
  std::string read;
  EXPECT_EQ(windows.ReadFileBytes("D:\\a.yaml", read), FileResult::kHeld);
  windows.Sleep(400);
  EXPECT_EQ(windows.WriteFlushedFile("D:\\b.tmp", "b"), FileResult::kDone);
  EXPECT_EQ(windows.ReadFileBytes("D:\\a.yaml", read), FileResult::kHeld);
  // b.tmp's 300 ms hold began with the write at 400 ms, so it lasts until 700.
  EXPECT_EQ(windows.PublishNewFile("D:\\b.tmp", "D:\\b.bak"), FileResult::kHeld);
  windows.Sleep(100);
  // At 500 ms the a.yaml hold from time 0 has ended.
  EXPECT_EQ(windows.ReadFileBytes("D:\\a.yaml", read), FileResult::kDone);
  windows.Sleep(200);
  // At 700 ms the b.tmp hold ends and the publish goes through.
  EXPECT_EQ(windows.PublishNewFile("D:\\b.tmp", "D:\\b.bak"), FileResult::kDone);
}

}  // namespace
}  // namespace velmora
