#pragma once

// The copy of a file's old content that a rewrite in place keeps until it is done; used by the
// POSIX implementation of files.hpp, not part of the platform interface.

#include "platform/descriptor.posix.hpp"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <tl/expected.hpp>

namespace quillix::posix {

class in_place_copy {
public:
  // Keeps `old`, the content of the file `info` at `path`, flushed to the disk in the program's
  // data folder, and holds it so that no start of the program restores it meanwhile.
  static tl::expected<in_place_copy, std::string>
  keep(const std::string& path, const struct stat& info, std::string_view old);

  // Forgets the copy: the new content is on the disk.
  void forget();

private:
  in_place_copy(fd_guard fd, int folder, std::string name);
  fd_guard fd_;
  fd_guard folder_;
  std::string name_;
};

} // namespace quillix::posix
