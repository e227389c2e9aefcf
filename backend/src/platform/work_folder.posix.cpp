#include "platform/work_folder.hpp"

#include "platform/descriptor.posix.hpp"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillix {
namespace {

using posix::error_of;
using posix::failure;
using posix::fd_guard;
using posix::folder_of;
using posix::last_error;

file_result create_parents(const std::string& path) {
  if (path.empty() || path == "/" || path == ".") {
    return {};
  }
  if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) {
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

file_result create_folder(const std::string& path) {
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
  return {};
}

// The text for an entry of the user `owner`'s: "is owned by another user, " and the user's name,
// or number where the system knows no name.
tl::unexpected<std::string> owned_by(uid_t owner) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  const bool named = ::getpwuid_r(owner, &entry, buffer.data(), buffer.size(), &found) == 0 &&
                     found != nullptr && found->pw_name != nullptr;
  return failure("is owned by another user, " +
                 (named ? std::string(found->pw_name) : "user " + std::to_string(owner)));
}

// Why the entry at `path` cannot serve as the work folder, judged without following a link.
file_result judge_entry(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    return last_error();
  }
  // Whatever another user put there, even a folder this user cannot open, is theirs to remove.
  if (info.st_uid != ::geteuid()) {
    return owned_by(info.st_uid);
  }
  if (S_ISLNK(info.st_mode)) {
    return failure(symbolic_link_text);
  }
  return {};
}

// Why the open folder cannot serve as the work folder; an own folder that others may only read
// is made private, since the returns in it must not stay readable.
file_result claim_folder(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return last_error();
  }
  if (!S_ISDIR(info.st_mode)) {
    return failure("is not a directory");
  }
  if (info.st_uid != ::geteuid()) {
    return owned_by(info.st_uid);
  }
  // Files that others could put there (links, pipes, files of theirs) cannot be trusted.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return failure("is writable by other users");
  }
  if ((info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
    return last_error();
  }
  return {};
}

// Looks at the entry `name` in `folder` without following a link: none when it is missing.
tl::expected<std::optional<struct stat>, std::string> look_at(int folder, const std::string& name) {
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      return std::optional<struct stat>();
    }
    return last_error();
  }
  if (S_ISLNK(info.st_mode)) {
    return failure(symbolic_link_text);
  }
  if (S_ISDIR(info.st_mode)) {
    return error_of(EISDIR);
  }
  if (!S_ISREG(info.st_mode)) {
    return failure(not_regular_file_text);
  }
  return std::optional<struct stat>(info);
}

// Removes every entry of the open folder `folder`, and the folders among them with all they hold,
// never following a link.
file_result empty_folder(int folder) {
  // Listed whole first: removing entries while the stream walks the folder could skip some.
  std::vector<std::string> names;
  if (auto listed = posix::each_entry(folder,
                                      [&](std::string name) -> file_result {
                                        names.push_back(std::move(name));
                                        return {};
                                      });
      !listed) {
    return listed;
  }
  for (const std::string& name : names) {
    if (::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) {
      continue;
    }
    if (errno != EISDIR && errno != EPERM) {
      return last_error();
    }
    fd_guard inner(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (inner.get() < 0) {
      return last_error();
    }
    if (auto emptied = empty_folder(inner.get()); !emptied) {
      return emptied;
    }
    if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
      return last_error();
    }
  }
  return {};
}

} // namespace

struct work_folder::state {
  fd_guard fd;
};

work_folder::work_folder(std::unique_ptr<state> held) : state_(std::move(held)) {}
work_folder::work_folder(work_folder&&) noexcept = default;
work_folder& work_folder::operator=(work_folder&&) noexcept = default;
// Closing the folder's descriptor also lets go of the hold.
work_folder::~work_folder() = default;

tl::expected<work_folder, std::string> work_folder::open(const std::string& path) {
  if (posix::holds_nul(path)) {
    return failure(nul_in_path_text);
  }
  if (auto created = create_folder(path); !created) {
    return tl::unexpected(created.error());
  }
  if (auto judged = judge_entry(path); !judged) {
    return tl::unexpected(judged.error());
  }
  fd_guard fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ELOOP) {
      return failure(symbolic_link_text);
    }
    if (errno == ENOTDIR) {
      return failure("is not a directory");
    }
    return last_error();
  }
  if (auto claimed = claim_folder(fd.get()); !claimed) {
    return tl::unexpected(claimed.error());
  }
  auto held = std::make_unique<state>();
  held->fd = std::move(fd);
  return work_folder(std::move(held));
}

file_result work_folder::hold(std::chrono::milliseconds patience) {
  using clock = std::chrono::steady_clock;
  const auto give_up = clock::now() + patience;
  // An advisory lock on the folder itself: every run of this program takes it, and the system
  // lets go of it when the process ends, however it ends.
  while (::flock(state_->fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) {
      continue;
    }
    if (errno != EWOULDBLOCK) {
      return last_error();
    }
    if (clock::now() >= give_up) {
      return failure(folder_busy_text);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

file_result work_folder::clear() {
  // The hold is a lock on the folder itself, so there is no lock file to spare.
  return empty_folder(state_->fd.get());
}

std::optional<work_folder::file_id> work_folder::identify(std::string_view name) const {
  const std::string file(name);
  struct stat info {};
  if (posix::holds_nul(file) ||
      ::fstatat(state_->fd.get(), file.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return file_id{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

void work_folder::remove_if_same(std::string_view name, const file_id& id) {
  if (identify(name) == id) {
    (void)::unlinkat(state_->fd.get(), std::string(name).c_str(), 0);
  }
}

file_result work_folder::write_file(std::string_view name, std::string_view bytes) {
  const std::string file(name);
  if (posix::holds_nul(file)) {
    return failure(nul_in_path_text);
  }
  if (const auto seen = look_at(state_->fd.get(), file); !seen) {
    return tl::unexpected(seen.error());
  }
  fd_guard fd(::openat(
      state_->fd.get(), file.c_str(),
      O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600));
  if (fd.get() < 0) {
    return errno == ELOOP ? failure(symbolic_link_text) : last_error();
  }
  if (auto written = posix::write_all_at(fd.get(), bytes, 0); !written) {
    return written;
  }
  if (fd.close() != 0) {
    return last_error();
  }
  return {};
}

file_result work_folder::remove_file(std::string_view name) {
  const std::string file(name);
  if (posix::holds_nul(file)) {
    return failure(nul_in_path_text);
  }
  if (::unlinkat(state_->fd.get(), file.c_str(), 0) != 0 && errno != ENOENT) {
    return last_error();
  }
  return {};
}

tl::expected<std::optional<std::string>, std::string>
work_folder::read_file(std::string_view name) const {
  const std::string file(name);
  if (posix::holds_nul(file)) {
    return failure(nul_in_path_text);
  }
  const auto seen = look_at(state_->fd.get(), file);
  if (!seen) {
    return tl::unexpected(seen.error());
  }
  if (!*seen) {
    return std::optional<std::string>();
  }
  fd_guard fd(::openat(state_->fd.get(), file.c_str(),
                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT) {
      return std::optional<std::string>();
    }
    return errno == ELOOP ? failure(symbolic_link_text) : last_error();
  }
  auto bytes = posix::read_regular_file(fd.get());
  if (!bytes) {
    return tl::unexpected(bytes.error());
  }
  return std::optional<std::string>(std::move(*bytes));
}

} // namespace quillix
