#include "platform/files.hpp"

#include "platform/error_text.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillix {
namespace {

tl::unexpected<std::string> last_error() {
  return tl::unexpected(last_error_text());
}

tl::unexpected<std::string> error_of(int code) {
  return tl::unexpected(system_error_text(code));
}

// Closes a descriptor when it goes out of scope.
class fd_guard {
public:
  explicit fd_guard(int fd) : fd_(fd) {}
  fd_guard(const fd_guard&) = delete;
  fd_guard& operator=(const fd_guard&) = delete;
  ~fd_guard() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  [[nodiscard]] int get() const { return fd_; }
  // Closes now and reports the outcome.
  int close() {
    const int status = ::close(fd_);
    fd_ = -1;
    return status;
  }

private:
  int fd_;
};

file_result write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return last_error();
    }
    if (written == 0) {
      return tl::unexpected(std::string(short_write_text));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// The folder part of `path` ("." when it has none).
std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Follows symbolic links from `path` to the last name that is not a link (which may not exist
// yet, for a dangling link), so that a link keeps pointing where it did.
tl::expected<std::string, std::string> final_link_target(std::string path) {
  constexpr int max_links = 40;
  for (int hop = 0; hop < max_links; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      return path;
    }
    std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    for (;;) {
      const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
      if (length < 0) {
        return last_error();
      }
      if (static_cast<std::size_t>(length) < buffer.size()) {
        buffer.resize(static_cast<std::size_t>(length));
        break;
      }
      buffer.resize(buffer.size() * 2);
    }
    std::string link(buffer.begin(), buffer.end());
    path = link.front() == '/' || path.find('/') == std::string::npos
               ? link
               : folder_of(path) + "/" + link;
  }
  return error_of(ELOOP);
}

// The permission bits a newly created file gets: 0666 less the process's umask.
mode_t new_file_mode() {
  // Read the umask without changing it where the system tells it.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      return static_cast<mode_t>(0666 & ~std::strtoul(line.c_str() + 6, nullptr, 8));
    }
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

file_result write_through_temp(const std::string& target, std::string_view bytes,
                               const struct stat* existing) {
  std::string temp_path = folder_of(target) + "/.quillix-write-XXXXXX";
  const int raw_fd = ::mkostemp(temp_path.data(), O_CLOEXEC);
  if (raw_fd < 0) {
    return last_error();
  }
  fd_guard fd(raw_fd);
  const auto discard = [&](int code) {
    ::unlink(temp_path.c_str());
    return error_of(code);
  };
  if (existing != nullptr && (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())) {
    // Only a privileged user can give the file back to its owner; others keep their own.
    (void)::fchown(fd.get(), existing->st_uid, existing->st_gid);
  }
  const mode_t mode = existing != nullptr ? (existing->st_mode & 07777) : new_file_mode();
  if (::fchmod(fd.get(), mode) != 0) {
    return discard(errno);
  }
  if (auto written = write_all(fd.get(), bytes); !written) {
    ::unlink(temp_path.c_str());
    return written;
  }
  if (fd.close() != 0) {
    return discard(errno);
  }
  if (::rename(temp_path.c_str(), target.c_str()) != 0) {
    return discard(errno);
  }
  return {};
}

} // namespace

bool path_exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

tl::expected<std::string, std::string> read_file_bytes(const std::string& path) {
  fd_guard fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    return last_error();
  }
  std::string bytes;
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return last_error();
    }
    if (got == 0) {
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

file_result write_file_bytes(const std::string& path, std::string_view bytes) {
  fd_guard fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
  if (fd.get() < 0) {
    return last_error();
  }
  if (auto written = write_all(fd.get(), bytes); !written) {
    return written;
  }
  if (fd.close() != 0) {
    return last_error();
  }
  return {};
}

file_result replace_file_bytes(const std::string& path, std::string_view bytes) {
  if (path.empty()) {
    return error_of(ENOENT);
  }
  const auto target = final_link_target(path);
  if (!target) {
    return tl::unexpected(target.error());
  }
  struct stat info {};
  if (::stat(target->c_str(), &info) != 0) {
    if (errno != ENOENT) {
      return last_error();
    }
    return write_through_temp(*target, bytes, nullptr);
  }
  if (S_ISDIR(info.st_mode)) {
    return error_of(EISDIR);
  }
  if (!S_ISREG(info.st_mode)) {
    // Devices and pipes cannot be replaced by a file: write into them as they are.
    return write_file_bytes(*target, bytes);
  }
  // Refuse, as opening it would, a file that this user may not write.
  fd_guard probe(::open(target->c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (probe.get() < 0) {
    return last_error();
  }
  probe.close();
  return write_through_temp(*target, bytes, &info);
}

file_result remove_file_if_present(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return last_error();
  }
  return {};
}

namespace {

file_result create_parents(const std::string& path) {
  if (path.empty() || path == "/" || path == ".") {
    return {};
  }
  if (::mkdir(path.c_str(), 0777) == 0) {
    return {};
  }
  if (errno == EEXIST) {
    return {};
  }
  if (errno != ENOENT) {
    return last_error();
  }
  if (auto parent = create_parents(folder_of(path)); !parent) {
    return parent;
  }
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
    return last_error();
  }
  return {};
}

file_result check_private_directory(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    return last_error();
  }
  if (S_ISLNK(info.st_mode)) {
    return tl::unexpected(std::string("is a symbolic link"));
  }
  if (!S_ISDIR(info.st_mode)) {
    return tl::unexpected(std::string("is not a directory"));
  }
  if (info.st_uid != ::geteuid()) {
    return tl::unexpected(std::string("is owned by another user"));
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return tl::unexpected(std::string("is writable by other users"));
  }
  return {};
}

} // namespace

file_result create_private_directory(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) {
    return {};
  }
  if (errno == ENOENT) {
    if (auto parents = create_parents(folder_of(path)); !parents) {
      return parents;
    }
    if (::mkdir(path.c_str(), 0700) == 0) {
      return {};
    }
  }
  if (errno != EEXIST) {
    return last_error();
  }
  return check_private_directory(path);
}

} // namespace quillix
