#pragma once

#include <string>

#include "platform/ansi_text.h"
#include "platform/windows_ops.h"

namespace velmora {

// The program's directory from the module file name of the process, cut at
// its last backslash, without a trailing backslash; empty when it cannot be
// read. ProgramDirectory is empty too when the path has no code page 936
// form: any text for it would name another folder.
std::wstring WideProgramDirectory();
AnsiText ProgramDirectory();

// The Windows operations on real Windows: every call is the wide function,
// every text converted through code page 936.
class Win32WindowsOps : public WindowsOps {
 public:
  explicit Win32WindowsOps(AnsiText programDirectory);

  bool FileExists(const AnsiText& pattern) override;
  FileResult ReadFileBytes(const AnsiText& path, std::string& bytes) override;
  FileResult WriteFlushedFile(const AnsiText& path, const std::string& bytes) override;
  FileResult ClearFileAttributes(const AnsiText& path) override;
  FileResult PublishNewFile(const AnsiText& from, const AnsiText& to) override;
  FileResult SwapInFile(const AnsiText& from, const AnsiText& to) override;
  FileResult MovePath(const AnsiText& from, const AnsiText& to) override;
  FileResult DeleteFile(const AnsiText& path) override;
  FileResult WriteIniValue(const AnsiText& file, const AnsiText& section, const AnsiText& key,
                           const AnsiText& value) override;
  std::unique_ptr<DirectoryListing> ListDirectory(const AnsiText& directory) override;
  bool MakeDirectory(const AnsiText& path) override;
  bool IsDirectoryPath(const AnsiText& path) override;
  PathKind KindOfPath(const AnsiText& path) override;
  bool ReadFolderDacl(const AnsiText& folder) override;
  bool WriteFolderDacl(const AnsiText& folder, const std::vector<ExplicitAccess>& entries) override;
  bool SnapshotProcesses(std::vector<ProcessEntry>& processes) override;
  bool RunCommandLine(const AnsiText& commandLine) override;
  AnsiText RunDirectory() override;
  void Sleep(std::uint32_t milliseconds) override;
  std::uint32_t TickCount() override;
  void DrainMessages() override;
  bool StartWorker(std::function<void()> work) override;
  std::uint32_t ProcessorCount() override;
  std::shared_ptr<WakeSignal> MakeWakeSignal() override;
  void WaitForSignalOrMessages(WakeSignal& signal, std::uint32_t timeoutMs) override;
  std::vector<DriveInfo> ListDrives() override;
  bool DriveHasSeekPenalty(const AnsiText& driveRoot) override;

 private:
  AnsiText programDirectory_;
};

}  // namespace velmora
