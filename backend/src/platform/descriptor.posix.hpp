#pragma once

// Descriptor helpers shared by the POSIX implementations of files.hpp and work_folder.hpp; not
// part of the platform interface.

#include "platform/files.hpp"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace quillix::posix {

// Closes a descriptor when it goes out of scope.
class fd_guard {
public:
  fd_guard() = default;
  explicit fd_guard(int fd) : fd_(fd) {}
  fd_guard(const fd_guard&) = delete;
  fd_guard& operator=(const fd_guard&) = delete;
  fd_guard(fd_guard&& other) noexcept : fd_(other.release()) {}
  fd_guard& operator=(fd_guard&& other) noexcept;
  ~fd_guard();
  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] int release();
  // Closes now and reports the outcome: 0, or -1 with errno set.
  int close();

private:
  int fd_ = -1;
};

// The system error text of `code` as a failed result.
tl::unexpected<std::string> error_of(int code);

// The system error text of errno as a failed result.
tl::unexpected<std::string> last_error();

// A fixed failure text as a failed result.
tl::unexpected<std::string> failure(std::string_view text);

// True when `path` holds a NUL, which would silently cut the name the system sees.
bool holds_nul(std::string_view path);

// `path` as seen from the current folder, made absolute; an absolute path is returned unchanged.
tl::expected<std::string, std::string> absolute_path(const std::string& path);

// The folder part of `path` ("." when it has none).
std::string folder_of(const std::string& path);

// Writes all of `bytes` into `fd` from byte `offset` on.
tl::expected<void, std::string> write_all_at(int fd, std::string_view bytes, long long offset);

// Reads the whole content of the open file `fd` from its start: a regular file only, and none
// larger than `limit.bytes`.
tl::expected<std::string, std::string> read_regular_file(int fd,
                                                         const read_limit& limit = text_read_limit);

// Walks the entries of the open folder `fd`, passing each name but "." and ".." to `visit`;
// stops at the first failure that `visit` reports.
template <class Visit> tl::expected<void, std::string> each_entry(int fd, Visit&& visit) {
  // The stream takes its own descriptor, so that closing it leaves `fd` open.
  fd_guard copy(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (copy.get() < 0) {
    return last_error();
  }
  DIR* stream = ::fdopendir(copy.get());
  if (stream == nullptr) {
    return last_error();
  }
  (void)copy.release();
  ::rewinddir(stream);
  tl::expected<void, std::string> outcome;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(stream);
    if (entry == nullptr) {
      if (errno != 0) {
        outcome = last_error();
      }
      break;
    }
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") {
      continue;
    }
    if (outcome = visit(std::string(name)); !outcome) {
      break;
    }
  }
  ::closedir(stream);
  return outcome;
}

} // namespace quillix::posix
