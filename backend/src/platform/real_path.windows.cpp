/*
 * Opens what stands at the path, asks the system for the final name behind that handle, and
 * returns it as UTF-8 without the long-path prefix.
 */
#include "platform/real_path.hpp"

#include "platform/handle.windows.hpp"

#include <windows.h>

namespace quillix {

std::optional<std::string> real_path(const std::string& path) {
  const auto wide = windows::wide_path(path);
  if (!wide || wide->empty()) {
    return std::nullopt;
  }
  // Backup semantics open a folder as well as a file; no access right is needed to name it.
  const windows::handle_guard file(
      ::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) {
    return std::nullopt;
  }
  constexpr DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  // Without a buffer the call returns the size including the closing null: 9 for "\\?\C:\x", where
  // the second call returns 8.
  const DWORD needed = ::GetFinalPathNameByHandleW(file.get(), nullptr, 0, flags);
  if (needed == 0) {
    return std::nullopt;
  }
  std::wstring final_path(needed, L'\0');
  const DWORD length = ::GetFinalPathNameByHandleW(file.get(), final_path.data(), needed, flags);
  // A length of at least needed means the name grew between the two calls and did not fit.
  if (length == 0 || length >= needed) {
    return std::nullopt;
  }
  final_path.resize(length);
  return without_long_path_prefix(windows::to_utf8(final_path));
}

} // namespace quillix
