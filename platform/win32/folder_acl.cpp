/*
 * Builds, reads and writes folder DACLs through the Windows security API, converting code page 936
 * paths and trustee names to wide strings first. BuildFolderAcl turns each entry into an
 * EXPLICIT_ACCESS_W and has SetEntriesInAclW make a new ACL, owned by a UniqueLocal.
 * WriteFolderDaclOf builds that ACL and applies it with SetNamedSecurityInfoW. ReadFolderDaclOf
 * only reports whether GetNamedSecurityInfoW succeeds.
 */
#include "platform/win32/folder_acl.h"

#include <string>

#include "platform/win32/wide_text.h"
#include "platform/win32/windows_include.h"

#include <aclapi.h>

namespace velmora {

UniqueLocal BuildFolderAcl(const std::vector<ExplicitAccess>& entries) {
  // BuildExplicitAccessWithNameW keeps a pointer to the trustee name, so the
  // names live until SetEntriesInAclW has copied them.
  std::vector<std::wstring> trustees;
  // Reserving keeps push_back from reallocating, so each name pointer already stored in `access`
  // stays valid, short strings held inside the string object included.
  trustees.reserve(entries.size());
  std::vector<EXPLICIT_ACCESS_W> access(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    trustees.push_back(WideFrom936(entries[i].trustee));
    BuildExplicitAccessWithNameW(&access[i], trustees.back().data(), entries[i].rights,
                                 static_cast<ACCESS_MODE>(entries[i].mode), entries[i].inheritance);
  }
  PACL acl = nullptr;
  // With no old ACL passed, the result holds only these entries; on failure an empty owner is
  // returned.
  if (SetEntriesInAclW(static_cast<ULONG>(access.size()), access.data(), nullptr, &acl) != ERROR_SUCCESS) {
    return UniqueLocal();
  }
  return UniqueLocal(acl);
}

bool ReadFolderDaclOf(const AnsiText& folder) {
  const std::wstring path = WideFrom936(folder);
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD result = GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                             nullptr, &dacl, nullptr, &descriptor);
  // The DACL points into the descriptor, which is ours to free.
  UniqueLocal ownedDescriptor(descriptor);
  return result == ERROR_SUCCESS;
}

bool WriteFolderDaclOf(const AnsiText& folder, const std::vector<ExplicitAccess>& entries) {
  UniqueLocal acl = BuildFolderAcl(entries);
  // An ACL that cannot be built leaves the folder untouched and returns false.
  if (!acl) return false;
  std::wstring path = WideFrom936(folder);
  return SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                               static_cast<PACL>(acl.get()), nullptr) == ERROR_SUCCESS;
}

}  // namespace velmora
