#include "platform/win32/win32_windows_ops.h"

#include <cwchar>
#include <initializer_list>
#include <utility>

#include "platform/win32/folder_acl.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows_include.h"

#include <aclapi.h>
#include <shlwapi.h>
#include <tlhelp32.h>
#include <winioctl.h>

namespace velmora {

Win32WindowsOps::Win32WindowsOps(AnsiText programDirectory) : programDirectory_(std::move(programDirectory)) {}

namespace {

constexpr DWORD kNeverHeld = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY;

// What an operation on `files` that failed with `error` did. Held: a
// sharing or lock violation, or access denied where a named file exists and
// none is read-only, a folder or has another attribute in `refusing` (which
// deny access for good). Windows answers access denied for a replacing
// rename onto a file held open, and for a file whose deletion is pending.
// Anything else is refused.
FileResult FailureOf(DWORD error, std::initializer_list<const std::wstring*> files, DWORD refusing = kNeverHeld) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return FileResult::kHeld;
  if (error != ERROR_ACCESS_DENIED) return FileResult::kRefused;
  bool anyFile = false;
  for (const std::wstring* file : files) {
    const DWORD attributes = GetFileAttributesW(file->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      // A file whose deletion is pending cannot be looked at either until
      // the program holding it lets go: the name is still taken.
      if (GetLastError() == ERROR_ACCESS_DENIED) anyFile = true;
      continue;
    }
    if ((attributes & refusing) != 0) return FileResult::kRefused;
    anyFile = true;
  }
  return anyFile ? FileResult::kHeld : FileResult::kRefused;
}

}  // namespace

FileResult Win32WindowsOps::ReadFileBytes(const AnsiText& path, std::string& bytes) {
  bytes.clear();
  const std::wstring wide = WideFrom936(path);
  // Others may read along, but nobody may be writing it while it is read.
  UniqueFile file(
      CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return FailureOf(GetLastError(), {&wide});
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x40000000) return FileResult::kRefused;
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    if (!::ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr)) {
      // A byte range another program has locked: a lock violation.
      return FailureOf(GetLastError(), {&wide});
    }
    if (read == 0) break;  // shorter than it was a moment ago
    done += read;
  }
  bytes.resize(done);
  return FileResult::kDone;
}

FileResult Win32WindowsOps::WriteFlushedFile(const AnsiText& path, const std::string& bytes) {
  if (path.empty()) return FileResult::kRefused;
  const std::wstring wide = WideFrom936(path);
  UniqueFile file(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    // CREATE_ALWAYS with FILE_ATTRIBUTE_NORMAL is denied for good on a
    // hidden or system file (Wine lets it through).
    return FailureOf(GetLastError(), {&wide}, kNeverHeld | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }
  DWORD written = 0;
  const bool whole = bytes.empty() || (WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                                 &written, nullptr) &&
                                       written == bytes.size());
  // Until the data has reached the disk only the name is safe there: a power
  // cut could leave the name with nothing behind it.
  if (whole && FlushFileBuffers(file.get())) return FileResult::kDone;
  // A full disk leaves a partial file: it must not stay to be taken for
  // something whole.
  file.reset();
  DeleteFileW(wide.c_str());
  return FileResult::kRefused;
}

FileResult Win32WindowsOps::ClearFileAttributes(const AnsiText& path) {
  const std::wstring wide = WideFrom936(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return FileResult::kRefused;
  }
  // Attributes are not data: a program holding the file open does not stop this.
  return SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL) ? FileResult::kDone : FileResult::kRefused;
}

FileResult Win32WindowsOps::PublishNewFile(const AnsiText& from, const AnsiText& to) {
  const std::wstring source = WideFrom936(from);
  const std::wstring target = WideFrom936(to);
  // Write-through matters only for a move across volumes, done as a copy.
  if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return FileResult::kDone;
  return FailureOf(GetLastError(), {&source, &target});
}

namespace {

// Gives `to` the access entries `from` has, inherited ones as inheritance
// gives them (both lie in the same folder). Where the entries cannot be read
// or written, `to` keeps those it was made with: the folder's.
void CopyDaclOf(const std::wstring& from, const std::wstring& to) {
  PACL dacl = nullptr;
  UniqueLocal descriptor;
  PSECURITY_DESCRIPTOR raw = nullptr;
  if (GetNamedSecurityInfoW(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                            &raw) != ERROR_SUCCESS) {
    return;
  }
  descriptor.reset(raw);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (!dacl || !GetSecurityDescriptorControl(raw, &control, &revision)) return;
  const SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION | ((control & SE_DACL_PROTECTED)
                                                                     ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                     : UNPROTECTED_DACL_SECURITY_INFORMATION);
  SetNamedSecurityInfoW(const_cast<wchar_t*>(to.c_str()), SE_FILE_OBJECT, what, nullptr, nullptr, dacl, nullptr);
}

}  // namespace

FileResult Win32WindowsOps::SwapInFile(const AnsiText& from, const AnsiText& to) {
  const std::wstring source = WideFrom936(from);
  const std::wstring target = WideFrom936(to);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // The target's refusals come before `from` takes its attributes and
    // access entries, so that a refusal changes neither file. A read-only
    // target is refused here: under Wine MoveFileExW replaces it, where
    // Windows refuses.
    if ((attributes & kNeverHeld) != 0) return FileResult::kRefused;
    // Held open by another program, or not ours to write.
    if (!UniqueFile(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr))) {
      return FailureOf(GetLastError(), {&target});
    }
    CopyDaclOf(target, source);
    constexpr DWORD kCarriedOver = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                   FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if ((attributes & kCarriedOver) != 0) SetFileAttributesW(source.c_str(), attributes & kCarriedOver);
  }
  if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return FileResult::kDone;
  }
  return FailureOf(GetLastError(), {&source, &target});
}

FileResult Win32WindowsOps::MovePath(const AnsiText& from, const AnsiText& to) {
  const std::wstring source = WideFrom936(from);
  const std::wstring target = WideFrom936(to);
  if (MoveFileW(source.c_str(), target.c_str())) return FileResult::kDone;
  return FailureOf(GetLastError(), {&source, &target});
}

FileResult Win32WindowsOps::DeleteFile(const AnsiText& path) {
  const std::wstring wide = WideFrom936(path);
  if (DeleteFileW(wide.c_str())) return FileResult::kDone;
  return FailureOf(GetLastError(), {&wide});
}

FileResult Win32WindowsOps::WriteIniValue(const AnsiText& file, const AnsiText& section, const AnsiText& key,
                                          const AnsiText& value) {
  const std::wstring wide = WideFrom936(file);
  if (WritePrivateProfileStringW(WideFrom936(section).c_str(), WideFrom936(key).c_str(), WideFrom936(value).c_str(),
                                 wide.c_str())) {
    return FileResult::kDone;
  }
  return FailureOf(GetLastError(), {&wide});
}

bool Win32WindowsOps::MakeDirectory(const AnsiText& path) {
  return CreateDirectoryW(WideFrom936(path).c_str(), nullptr) != 0;
}

bool Win32WindowsOps::IsDirectoryPath(const AnsiText& path) {
  return PathIsDirectoryW(WideFrom936(path).c_str()) == FILE_ATTRIBUTE_DIRECTORY;
}

WindowsOps::PathKind Win32WindowsOps::KindOfPath(const AnsiText& path) {
  const DWORD attributes = GetFileAttributesW(WideFrom936(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kNone;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::kFolder : PathKind::kFile;
}

bool Win32WindowsOps::ReadFolderDacl(const AnsiText& folder) { return ReadFolderDaclOf(folder); }

bool Win32WindowsOps::WriteFolderDacl(const AnsiText& folder, const std::vector<ExplicitAccess>& entries) {
  return WriteFolderDaclOf(folder, entries);
}

bool Win32WindowsOps::SnapshotProcesses(std::vector<ProcessEntry>& processes) {
  processes.clear();
  UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    // A name with no code page 936 form comes out empty: it equals no name
    // the program looks for.
    processes.push_back({entry.th32ProcessID, Cp936FromWide(entry.szExeFile)});
  }
  return true;
}

bool Win32WindowsOps::RunCommandLine(const AnsiText& commandLine) {
  // CreateProcessW may write into the command line: it gets a copy.
  std::wstring buffer = WideFrom936(commandLine);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return false;
  }
  ProcessHandles started(info);
  WaitForInputIdle(started.process.get(), 1000);
  return true;
}

AnsiText Win32WindowsOps::RunDirectory() { return programDirectory_; }

void Win32WindowsOps::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

std::uint32_t Win32WindowsOps::TickCount() { return GetTickCount(); }

void Win32WindowsOps::DrainMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The message loop that called us must still see it, or it never ends.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::vector<DriveInfo> Win32WindowsOps::ListDrives() {
  std::vector<DriveInfo> drives;
  const DWORD size = GetLogicalDriveStringsW(0, nullptr);
  if (size == 0) return drives;
  std::wstring roots(size, L'\0');
  const DWORD length = GetLogicalDriveStringsW(size, roots.data());
  if (length == 0 || length >= size) return drives;
  // "C:\", "D:\", ... each ended by a zero, the list by a second zero.
  for (const wchar_t* root = roots.c_str(); *root != L'\0'; root += std::wcslen(root) + 1) {
    DriveInfo drive;
    const wchar_t letter = root[0];
    drive.letter = static_cast<char>(letter >= L'a' && letter <= L'z' ? letter - L'a' + L'A' : letter);
    switch (GetDriveTypeW(root)) {
      case DRIVE_REMOVABLE: drive.kind = DriveKind::kRemovable; break;
      case DRIVE_FIXED: drive.kind = DriveKind::kFixed; break;
      case DRIVE_REMOTE: drive.kind = DriveKind::kRemote; break;
      case DRIVE_CDROM: drive.kind = DriveKind::kCdRom; break;
      case DRIVE_RAMDISK: drive.kind = DriveKind::kRamDisk; break;
      default: drive.kind = DriveKind::kOther; break;
    }
    if (drive.kind == DriveKind::kFixed) {
      wchar_t label[MAX_PATH + 1] = L"";
      if (GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) {
        drive.volumeLabel = Cp936FromWide(label);  // none when it has no code page 936 form
      }
    }
    drives.push_back(std::move(drive));
  }
  return drives;
}

bool Win32WindowsOps::DriveHasSeekPenalty(const AnsiText& driveRoot) {
  if (driveRoot.size() < 2 || driveRoot[1] != ':') return false;
  // The volume opened with no access at all: enough to ask about its
  // storage, and allowed to any user. A volume spread over several disks,
  // a network drive, or Wine answers nothing, and counts as no penalty.
  const std::wstring volume = std::wstring(L"\\\\.\\") + static_cast<wchar_t>(driveRoot[0]) + L':';
  UniqueFile device(
      CreateFileW(volume.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!device) return false;
  STORAGE_PROPERTY_QUERY query{};
  query.PropertyId = StorageDeviceSeekPenaltyProperty;
  query.QueryType = PropertyStandardQuery;
  DEVICE_SEEK_PENALTY_DESCRIPTOR penalty{};
  DWORD returned = 0;
  if (!DeviceIoControl(device.get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &penalty, sizeof penalty,
                       &returned, nullptr) ||
      returned < sizeof penalty) {
    return false;
  }
  return penalty.IncursSeekPenalty != FALSE;
}

}  // namespace velmora
