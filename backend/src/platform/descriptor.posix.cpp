/*
 * Wraps POSIX descriptor calls so that failures come back as text instead of errno. fd_guard owns
 * one descriptor, with -1 for none, and closes it when it is destroyed. The read and write helpers
 * take a plain descriptor that stays open, and pass their own offsets, so the descriptor's file
 * position neither matters nor moves.
 */
#include "platform/descriptor.posix.hpp"

#include "platform/error_text.hpp"
#include "platform/files.hpp"

#include <array>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillix::posix {

fd_guard& fd_guard::operator=(fd_guard&& other) noexcept {
  // On self-assignment close would throw away the very descriptor that release should hand over.
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

fd_guard::~fd_guard() {
  close();
}

int fd_guard::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int fd_guard::close() {
  if (fd_ < 0) {
    return 0;
  }
  const int status = ::close(fd_);
  // Cleared even when closing failed: the number may already belong to another file, which a
  // second close would hit.
  fd_ = -1;
  return status;
}

tl::unexpected<std::string> error_of(int code) {
  return tl::unexpected(system_error_text(code));
}

tl::unexpected<std::string> last_error() {
  return error_of(errno);
}

bool holds_nul(std::string_view path) {
  return path.find('\0') != std::string_view::npos;
}

tl::unexpected<std::string> failure(std::string_view text) {
  return tl::unexpected(std::string(text));
}

tl::expected<std::string, std::string> absolute_path(const std::string& path) {
  if (!path.empty() && path.front() == '/') {
    return path;
  }
  std::vector<char> buffer(PATH_MAX);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      return last_error();
    }
    buffer.resize(buffer.size() * 2);
  }
  std::string absolute(buffer.data());
  // In the root folder getcwd already ends in a slash; a second one would give "//x".
  if (absolute.back() != '/') {
    absolute += '/';
  }
  return absolute + path;
}

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

tl::expected<void, std::string> write_all_at(int fd, std::string_view bytes, long long offset) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return last_error();
    }
    // Trying again after zero bytes could loop forever, so this counts as a failure.
    if (written == 0) {
      return failure(short_write_text);
    }
    // One call may write less than asked: after 4 of 10 bytes at offset 0, the next asks for 6 at
    // offset 4.
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return {};
}

tl::expected<std::string, std::string> read_regular_file(int fd, const read_limit& limit) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return last_error();
  }
  if (S_ISDIR(info.st_mode)) {
    return error_of(EISDIR);
  }
  if (!S_ISREG(info.st_mode)) {
    return failure(not_regular_file_text);
  }
  if (static_cast<unsigned long long>(info.st_size) > limit.bytes) {
    return failure(limit.too_large_text);
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::array<char, 65536> buffer{};
  // The file may grow while it is read: the limit holds for what is read, not what was stated.
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return last_error();
    }
    if (got == 0) {
      return bytes;
    }
    // Tested before appending, so the collected bytes never grow past the limit; a file of exactly
    // the limit is accepted.
    if (bytes.size() + static_cast<std::size_t>(got) > limit.bytes) {
      return failure(limit.too_large_text);
    }
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
    at += got;
  }
}

} // namespace quillix::posix
