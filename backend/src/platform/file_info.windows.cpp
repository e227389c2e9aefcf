#include "platform/file_info.hpp"

#include "platform/handle.windows.hpp"

namespace quillix {
namespace {

using windows::handle_guard;

file_time time_of(const FILETIME& time) {
  return file_time_of_windows_ticks(
      static_cast<std::int64_t>(ULONGLONG{time.dwHighDateTime} << 32U | time.dwLowDateTime));
}

std::uint64_t size_of(DWORD high, DWORD low) {
  return std::uint64_t{high} << 32U | low;
}

// What the system knows of the file at `path`, its links and junctions followed; the system error
// code when it cannot be opened.
tl::expected<BY_HANDLE_FILE_INFORMATION, DWORD> followed_info(const std::wstring& path) {
  // Opening for no access follows links and needs no permission to read the file.
  const handle_guard file(::CreateFileW(path.c_str(), 0, windows::share_all, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.valid() || ::GetFileInformationByHandle(file.get(), &info) == 0) {
    return tl::unexpected(::GetLastError());
  }
  return info;
}

} // namespace

std::optional<file_info> file_info_of(const std::string& path) {
  const auto wide = windows::wide_path(path);
  if (!wide || wide->empty()) {
    return std::nullopt;
  }
  const auto info = followed_info(*wide);
  if (info) {
    return file_info{time_of(info->ftLastWriteTime),
                     size_of(info->nFileSizeHigh, info->nFileSizeLow),
                     (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
  }
  // A file that another program holds without sharing it still tells its attributes.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (info.error() != ERROR_SHARING_VIOLATION ||
      ::GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &data) == 0) {
    return std::nullopt;
  }
  return file_info{time_of(data.ftLastWriteTime), size_of(data.nFileSizeHigh, data.nFileSizeLow),
                   (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
}

tl::expected<std::vector<folder_file>, std::string> folder_files(const std::string& folder) {
  const auto path = windows::wide_path(folder);
  if (!path) {
    return tl::unexpected(path.error());
  }
  const auto handle = windows::open_folder_to_list(*path);
  if (!handle) {
    return tl::unexpected(handle.error());
  }
  std::vector<folder_file> files;
  const auto walked = windows::each_entry(
      handle->get(),
      [&](std::wstring_view name,
          const FILE_FULL_DIR_INFO& entry) -> tl::expected<void, std::string> {
        if ((entry.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
          if ((entry.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0) {
            files.push_back({windows::to_utf8(name),
                             file_time_of_windows_ticks(entry.LastWriteTime.QuadPart),
                             static_cast<std::uint64_t>(entry.EndOfFile.QuadPart)});
          }
          return {};
        }
        // The folder describes a link itself; the listing tells of the file it leads to, if any.
        const auto info = followed_info(windows::join_name(*path, name));
        if (info && (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
          files.push_back({windows::to_utf8(name), time_of(info->ftLastWriteTime),
                           size_of(info->nFileSizeHigh, info->nFileSizeLow)});
        }
        return {};
      });
  if (!walked) {
    return tl::unexpected(walked.error());
  }
  return files;
}

} // namespace quillix
