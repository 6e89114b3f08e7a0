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

class FakeWorld : public ContractWorld {
 public:
  WindowsOps& Ops() override { return windows_; }
  AnsiText Root() const override { return "D:\\测试\\英雄联盟乗"; }

  void MakeFolder(const AnsiText& path) override { windows_.AddDirectory(path); }
  void MakeFile(const AnsiText& path, const std::string& bytes) override { windows_.AddFile(path, bytes); }
  std::optional<std::string> ReadFile(const AnsiText& path) override { return windows_.Bytes(path); }
  bool IsFolder(const AnsiText& path) override { return windows_.IsDir(path); }
  void HoldOpen(const AnsiText& path) override { windows_.SetHeldOpen(path, true); }
  void Release(const AnsiText& path) override { windows_.SetHeldOpen(path, false); }
  void SetReadOnly(const AnsiText& path, bool readOnly) override { windows_.SetReadOnly(path, readOnly); }
  void MakeOutside936(const AnsiText& folder, NameOutside936 name) override {
    windows_.AddEntryOutside936(folder, Spelling(name));
  }
  bool ExistsOutside936(const AnsiText& folder, NameOutside936 name) override {
    return windows_.HasEntryOutside936(folder, Spelling(name));
  }

  FakeWorld() { windows_.AddDirectory(Root()); }

 private:
  FakeWindows windows_;
};

std::unique_ptr<ContractWorld> MakeFakeWorld() { return std::make_unique<FakeWorld>(); }

INSTANTIATE_TEST_SUITE_P(FakeWindows, OpsContract, ::testing::Values(&MakeFakeWorld));

}  // namespace
}  // namespace velmora
