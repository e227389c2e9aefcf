#include "platform/junction.windows.hpp"

#include "platform/handle.windows.hpp"

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>
#include <winioctl.h>

namespace quillix::windows {
namespace {

// The start of the system's reparse data for a junction (the mount point form of
// REPARSE_DATA_BUFFER, which only the driver kit declares). The two names follow it, each ended
// by a NUL that the lengths leave out.
struct mount_point_header {
  DWORD tag;
  WORD data_length; // the bytes after `reserved`
  WORD reserved;
  WORD substitute_offset; // from the end of this header, in bytes
  WORD substitute_length;
  WORD print_offset;
  WORD print_length;
};
static_assert(sizeof(mount_point_header) == 16);
constexpr std::size_t fixed_part = 8; // tag, data_length and reserved

// The target as a path on a drive, without a "\\?\" in front; none for any other path.
std::optional<std::wstring_view> drive_path(std::wstring_view target) {
  if (target.starts_with(L"\\\\?\\")) {
    target.remove_prefix(4);
  }
  if (target.size() < 3 || target[1] != L':' || target[2] != L'\\') {
    return std::nullopt;
  }
  return target;
}

// The reparse data of a junction to `target`, a path on a drive.
tl::expected<std::vector<unsigned char>, DWORD> junction_data(std::wstring_view target) {
  // The system resolves the substitute name, an object manager path; tools show the print name.
  const std::wstring substitute = L"\\??\\" + std::wstring(target);
  const std::size_t substitute_bytes = substitute.size() * sizeof(wchar_t);
  const std::size_t print_bytes = target.size() * sizeof(wchar_t);
  const std::size_t size =
      sizeof(mount_point_header) + substitute_bytes + print_bytes + 2 * sizeof(wchar_t);
  if (size > MAXIMUM_REPARSE_DATA_BUFFER_SIZE) {
    return tl::unexpected(DWORD{ERROR_FILENAME_EXCED_RANGE});
  }
  const mount_point_header header{
      .tag = IO_REPARSE_TAG_MOUNT_POINT,
      .data_length = static_cast<WORD>(size - fixed_part),
      .reserved = 0,
      .substitute_offset = 0,
      .substitute_length = static_cast<WORD>(substitute_bytes),
      .print_offset = static_cast<WORD>(substitute_bytes + sizeof(wchar_t)),
      .print_length = static_cast<WORD>(print_bytes),
  };
  std::vector<unsigned char> data(size, 0);
  std::memcpy(data.data(), &header, sizeof header);
  std::memcpy(data.data() + sizeof header, substitute.data(), substitute_bytes);
  std::memcpy(data.data() + sizeof header + header.print_offset, target.data(), print_bytes);
  return data;
}

} // namespace

DWORD make_junction(const std::wstring& link, const std::wstring& target) {
  const auto on_drive = drive_path(target);
  if (!on_drive) {
    return ERROR_NOT_SUPPORTED;
  }
  auto data = junction_data(*on_drive);
  if (!data) {
    return data.error();
  }
  if (::CreateDirectoryW(link.c_str(), nullptr) == 0) {
    return ::GetLastError();
  }
  // A run killed from here on leaves an empty folder, which the next view removes.
  handle_guard folder(::CreateFileW(link.c_str(), GENERIC_WRITE, share_all, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr));
  DWORD code = NO_ERROR;
  DWORD returned = 0;
  if (!folder.valid()) {
    code = ::GetLastError();
  } else if (::DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, data->data(),
                               static_cast<DWORD>(data->size()), nullptr, 0, &returned,
                               nullptr) == 0) {
    code = ::GetLastError();
  }
  if (code != NO_ERROR) {
    folder.close();
    ::RemoveDirectoryW(link.c_str());
  }
  return code;
}

bool unsupported_by_file_system(DWORD code) {
  return code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_FUNCTION;
}

} // namespace quillix::windows
