#pragma once

#include "platform/file_time.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <vector>

namespace quillix {

// What the system tells of an entry without opening its content.
struct file_info {
  // When its content was last written.
  file_time modified;
  // Its size in bytes; a folder's is whatever its file system says.
  std::uint64_t size = 0;
  bool folder = false;
};

// What stands at `path`, its links followed; nothing when nothing does (a link that leads nowhere
// included), and for an empty path or one that holds a NUL.
std::optional<file_info> file_info_of(const std::string& path);

// A regular file directly in a folder.
struct folder_file {
  std::string name;
  file_time modified;
  std::uint64_t size = 0;
};

// The regular files directly in `folder` (itself reached through links, if any), each with its
// links followed, in no particular order. Folders, devices, pipes, sockets and links that lead to
// none of the files are left out. Fails with the system error text when `folder` cannot be opened
// or read, or is no folder.
tl::expected<std::vector<folder_file>, std::string> folder_files(const std::string& folder);

} // namespace quillix
