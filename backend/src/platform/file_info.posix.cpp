#include "platform/file_info.hpp"

#include "platform/descriptor.posix.hpp"
#include "platform/files.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace quillix {
namespace {

using posix::fd_guard;
using posix::last_error;

file_time modified_of(const struct stat& info) {
  return {static_cast<std::int64_t>(info.st_mtim.tv_sec),
          static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

} // namespace

std::optional<file_info> file_info_of(const std::string& path) {
  struct stat info {};
  if (posix::holds_nul(path) || ::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return file_info{modified_of(info), static_cast<std::uint64_t>(info.st_size),
                   S_ISDIR(info.st_mode)};
}

tl::expected<std::vector<folder_file>, std::string> folder_files(const std::string& folder) {
  if (posix::holds_nul(folder)) {
    return posix::failure(nul_in_path_text);
  }
  const fd_guard fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) {
    return last_error();
  }
  std::vector<folder_file> files;
  const auto walked =
      posix::each_entry(fd.get(), [&](std::string name) -> tl::expected<void, std::string> {
        struct stat info {};
        // The entry itself first: a folder that may be read but not searched refuses every one,
        // which is a failure of the listing, not of one entry.
        if (::fstatat(fd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
          // Gone since the folder was read.
          return errno == ENOENT ? tl::expected<void, std::string>() : last_error();
        }
        // A link that leads nowhere, round in a circle or where this user may not look leads to
        // no file to list.
        if (S_ISLNK(info.st_mode) && ::fstatat(fd.get(), name.c_str(), &info, 0) != 0) {
          return {};
        }
        if (S_ISREG(info.st_mode)) {
          files.push_back(
              {std::move(name), modified_of(info), static_cast<std::uint64_t>(info.st_size)});
        }
        return {};
      });
  if (!walked) {
    return tl::unexpected(walked.error());
  }
  return files;
}

} // namespace quillix
