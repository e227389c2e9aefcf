/*
 * Builds the path below the local application data folder as text and creates none of the folders
 * it adds.
 */
#include "platform/recovery_folder.hpp"

#include "platform/handle.windows.hpp"

#include <shlobj.h>

namespace quillix {

tl::expected<std::string, std::string> recovery_folder_path() {
  PWSTR local = nullptr;
  const HRESULT found = ::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local);
  std::string folder;
  if (SUCCEEDED(found)) {
    folder = windows::to_utf8(local) + "\\Quillix\\recovery";
  }
  ::CoTaskMemFree(local);
  // Only a failed lookup leaves this empty, since a successful one adds the suffix.
  if (folder.empty()) {
    return tl::unexpected(std::string("the system names no local application data folder"));
  }
  return folder;
}

} // namespace quillix
