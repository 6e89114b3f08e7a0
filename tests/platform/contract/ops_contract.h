#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/windows_ops.h"
#include "tests/support/file_result_print.h"

namespace velmora {

// Names with no code page 936 form: a Hangul syllable has none at all, and
// Windows' best fit would turn "À" into "à" (A8 A4).
enum class NameOutside936 {
  kHangulFolder,  // 한국, a folder
  kHangulLog,     // 한.log
  kAGraveLog,     // À.log
};

// A place where the contract cases run against one implementation of the
// Windows operations: the stand-in in memory, or Windows itself on a real
// temporary folder. The world's own helpers do not go through the
// operations under test.
class ContractWorld {
 public:
  virtual ~ContractWorld() = default;  // clears away everything it made

  virtual WindowsOps& Ops() = 0;
  // An empty folder to work in, its name in Chinese, without a trailing
  // backslash.
  virtual AnsiText Root() const = 0;

  virtual void MakeFolder(const AnsiText& path) = 0;
  virtual void MakeFile(const AnsiText& path, const std::string& bytes) = 0;
  // The file's bytes; nullopt when there is no such file.
  virtual std::optional<std::string> ReadFile(const AnsiText& path) = 0;
  virtual bool IsFolder(const AnsiText& path) = 0;
  // Holds the file open the way another program would, sharing nothing,
  // until Release.
  virtual void HoldOpen(const AnsiText& path) = 0;
  virtual void Release(const AnsiText& path) = 0;
  virtual void SetReadOnly(const AnsiText& path, bool readOnly) = 0;
  // Adds the hidden and system attributes to the file's others.
  virtual void HideAsSystem(const AnsiText& path) = 0;
  virtual bool HiddenOrSystem(const AnsiText& path) = 0;
  // An entry named `name` in `folder` (an empty file, or a folder), and
  // whether it is still there.
  virtual void MakeOutside936(const AnsiText& folder, NameOutside936 name) = 0;
  virtual bool ExistsOutside936(const AnsiText& folder, NameOutside936 name) = 0;
  // Whether the read-only attribute stops writes here, as on Windows. Wine
  // keeps the attribute as Unix permissions, which root passes through
  // (deleting is still refused: Wine checks that itself).
  virtual bool ReadOnlyStopsWrites() { return true; }
};

using ContractWorldFactory = std::unique_ptr<ContractWorld> (*)();

// The cases every implementation must pass; instantiate with a factory:
//   INSTANTIATE_TEST_SUITE_P(Name, OpsContract, ::testing::Values(&MakeWorld));
class OpsContract : public ::testing::TestWithParam<ContractWorldFactory> {
 protected:
  void SetUp() override {
    world_ = GetParam()();
    root_ = world_->Root();
  }
  void TearDown() override { world_.reset(); }

  WindowsOps& ops() { return world_->Ops(); }
  ContractWorld& world() { return *world_; }
  // `relative` under the root folder.
  AnsiText At(const AnsiText& relative) const { return root_ + "\\" + relative; }
  // Fills 英雄联盟 under the root with the folders and files the lookup
  // cases search.
  void MakeSearchFolder();
  // Fills 外文 under the root with names outside code page 936 beside
  // names inside it.
  void MakeFolderOutside936();

 private:
  std::unique_ptr<ContractWorld> world_;
  AnsiText root_;
};

}  // namespace velmora
