#include "platform/files.hpp"

#include "platform/descriptor.posix.hpp"
#include "platform/in_place_copy.posix.hpp"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace quillix {
namespace {

using posix::error_of;
using posix::failure;
using posix::fd_guard;
using posix::folder_of;
using posix::last_error;
using posix::write_all_at;

// The last name of `path` (empty when it ends in a slash).
std::string name_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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
    // Another user's link, in a folder that others may write, would make this user's save create
    // or replace whatever file it names: the system's own guard against that sees no link here.
    if (info.st_uid != ::geteuid()) {
      return failure(path + " " + std::string(foreign_link_text));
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

// Flushes a folder after a rename into it. Some file systems cannot flush a folder (EINVAL);
// there the rename is as durable as that file system makes it.
file_result flush_folder(int folder) {
  if (::fsync(folder) != 0 && errno != EINVAL) {
    const auto system = last_error();
    return failure(std::string(folder_not_flushed_text) + " (" + system.value() + ")");
  }
  return {};
}

constexpr std::string_view temp_prefix = ".quillix-";
constexpr std::string_view temp_letters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t temp_letter_count = 8;

// How old a temporary file of a save must be before a later save takes it for one left behind,
// beside the lock that a save holds on its own: the lock is taken only once the file exists.
constexpr long stale_temp_seconds = 60;

// True for a name that create_temp_file gives.
bool is_temp_name(std::string_view name) {
  return name.size() == temp_prefix.size() + temp_letter_count &&
         name.substr(0, temp_prefix.size()) == temp_prefix &&
         name.find_first_not_of(temp_letters, temp_prefix.size()) == std::string_view::npos;
}

// Removes from `folder` the temporary files of this user's earlier saves that were ended before
// they renamed them: regular files of this user's with a name that create_temp_file gives, that no
// save holds and that have stood for a while.
void remove_stale_temps(int folder) {
  std::vector<std::string> names;
  (void)posix::each_entry(folder, [&](std::string name) -> file_result {
    if (is_temp_name(name)) {
      names.push_back(std::move(name));
    }
    return {};
  });
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  for (const std::string& name : names) {
    fd_guard fd(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid() || info.st_mtim.tv_sec > now.tv_sec - stale_temp_seconds ||
        ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    // Still the file looked at, not one that took the name meanwhile.
    struct stat standing {};
    if (::fstatat(folder, name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0 &&
        standing.st_dev == info.st_dev && standing.st_ino == info.st_ino) {
      (void)::unlinkat(folder, name.c_str(), 0);
    }
  }
}

// A new file with a short unused name in `folder`, readable and writable by this user only, held
// (an advisory lock) until it is closed, so that another save does not take it for one left
// behind. The name stays short so that a target name near the system's length limit still has a
// sibling. Temporary files that earlier saves left behind there are removed first.
struct temp_file {
  fd_guard fd;
  std::string name;
};
tl::expected<temp_file, std::string> create_temp_file(int folder) {
  remove_stale_temps(folder);
  static constexpr std::string_view letters = temp_letters;
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  constexpr int attempts = 100;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::string name(temp_prefix);
    for (std::size_t i = 0; i < temp_letter_count; ++i) {
      name += letters[pick(random)];
    }
    const int fd = ::openat(folder, name.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) {
      (void)::flock(fd, LOCK_EX | LOCK_NB);
      return temp_file{fd_guard(fd), std::move(name)};
    }
    if (errno != EEXIST) {
      return last_error();
    }
  }
  return error_of(EEXIST);
}

// Writes `bytes` into the temporary file `temp`, puts them on the disk and gives the file the name
// `name` in `folder`; the system error text when a step fails, the temporary file still there.
file_result write_and_rename(int folder, temp_file& temp, const std::string& name,
                             std::string_view bytes) {
  if (auto written = write_all_at(temp.fd.get(), bytes, 0); !written) {
    return tl::unexpected(written.error());
  }
  // The content must be on the disk before the name points at it, or a power cut right after
  // the rename can leave an empty file.
  if (::fsync(temp.fd.get()) != 0) {
    return last_error();
  }
  // A rename replaces a link put there meanwhile; it never writes through one. The file stays
  // open, and so held, until it has its name.
  if (::renameat(folder, temp.name.c_str(), folder, name.c_str()) != 0) {
    return last_error();
  }
  temp.fd.close();
  return {};
}

// Gives the temporary file the owner and group of the file it replaces. Only a privileged user
// may give a file to another owner, and only a member of a group may give a file to it: false
// when the system refuses.
bool take_owner_and_group(int temp, const struct stat& existing) {
  struct stat info {};
  if (::fstat(temp, &info) != 0) {
    return false;
  }
  if (info.st_uid == existing.st_uid && info.st_gid == existing.st_gid) {
    return true;
  }
  const uid_t owner = info.st_uid == existing.st_uid ? static_cast<uid_t>(-1) : existing.st_uid;
  const gid_t group = info.st_gid == existing.st_gid ? static_cast<gid_t>(-1) : existing.st_gid;
  return ::fchown(temp, owner, group) == 0;
}

// Puts `old` back as the whole content of `fd` after a failed rewrite, as far as the system lets;
// true when it is back on the disk.
bool restore_content(int fd, const std::string& old) {
  return write_all_at(fd, old, 0) && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 &&
         ::fsync(fd) == 0;
}

// Rewrites the open regular file `fd` at `path` in place with `bytes`, so that it keeps its owner
// and group. The space is reserved before any old byte is overwritten, and the old content, kept
// in memory, is written back if the new content cannot be written whole. A copy of the old content
// is kept in the program's data folder until the new one is on the disk, for the program's next
// start to put back should this program be ended meanwhile; without one, nothing is written.
file_result rewrite_in_place(const std::string& path, int fd, std::string_view bytes) {
  // Without read access the old content could not be put back.
  if ((::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDWR) {
    return error_of(EACCES);
  }
  const auto old = posix::read_regular_file(fd);
  if (!old) {
    return tl::unexpected(old.error());
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return last_error();
  }
  auto copy = posix::in_place_copy::keep(path, info, *old);
  if (!copy) {
    return failure(std::string(no_in_place_copy_text) + copy.error());
  }
  if (bytes.size() > old->size()) {
    if (const int code = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size())); code != 0) {
      (void)::ftruncate(fd, static_cast<off_t>(old->size()));
      copy->forget();
      return error_of(code);
    }
  }
  auto written = write_all_at(fd, bytes, 0);
  if (written && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    written = last_error();
  }
  if (written && ::fsync(fd) != 0) {
    written = last_error();
  }
  // A copy whose content could not be put back stays, for the next start to try again.
  if (written || restore_content(fd, *old)) {
    copy->forget();
  }
  return written;
}

// Gives the temporary file `temp` the access control list and extended attributes of the file
// `existing` that it replaces. On a file system that has neither, the permission bits alone are
// copied. False when the system refuses either.
bool take_access_rules(const std::string& existing_path, int existing, const std::string& temp_path,
                       int temp) {
  // Without an error context the libraries report nothing themselves; the outcome is enough.
  return ::perm_copy_fd(existing_path.c_str(), existing, temp_path.c_str(), temp, nullptr) == 0 &&
         ::attr_copy_fd(existing_path.c_str(), existing, temp_path.c_str(), temp, nullptr,
                        nullptr) == 0;
}

// Writes `bytes` to a temporary file beside `target`, flushes it, renames it over `target` and
// flushes the folder. `existing` describes the file being replaced, open as `existing_fd` (or none
// for a new file). When the replacement cannot be made beside it (a folder this user may not
// write) or cannot carry its owner, group, access control list and extended attributes, that file
// is rewritten in place instead.
file_result write_through_temp(const std::string& target, std::string_view bytes,
                               const struct stat* existing, int existing_fd) {
  const std::string name = name_of(target);
  if (name.empty()) {
    return error_of(ENOENT);
  }
  fd_guard folder(::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) {
    return existing != nullptr ? rewrite_in_place(target, existing_fd, bytes) : last_error();
  }
  auto temp = create_temp_file(folder.get());
  if (!temp) {
    return existing != nullptr ? rewrite_in_place(target, existing_fd, bytes)
                               : tl::unexpected(temp.error());
  }
  const auto discard = [&](tl::unexpected<std::string> error) {
    ::unlinkat(folder.get(), temp->name.c_str(), 0);
    return error;
  };
  if (existing != nullptr && !take_owner_and_group(temp->fd.get(), *existing)) {
    ::unlinkat(folder.get(), temp->name.c_str(), 0);
    return rewrite_in_place(target, existing_fd, bytes);
  }
  const mode_t mode = existing != nullptr ? (existing->st_mode & 07777) : new_file_mode();
  if (::fchmod(temp->fd.get(), mode) != 0) {
    return discard(last_error());
  }
  if (existing != nullptr &&
      !take_access_rules(target, existing_fd, folder_of(target) + "/" + temp->name,
                         temp->fd.get())) {
    ::unlinkat(folder.get(), temp->name.c_str(), 0);
    return rewrite_in_place(target, existing_fd, bytes);
  }
  if (auto moved = write_and_rename(folder.get(), *temp, name, bytes); !moved) {
    return discard(tl::unexpected(moved.error()));
  }
  return flush_folder(folder.get());
}

} // namespace

bool path_exists(const std::string& path) {
  struct stat info {};
  return !posix::holds_nul(path) && ::stat(path.c_str(), &info) == 0;
}

tl::expected<std::string, std::string> read_file_bytes(const std::string& path,
                                                       const read_limit& limit) {
  if (posix::holds_nul(path)) {
    return failure(nul_in_path_text);
  }
  // Without O_NONBLOCK, opening a pipe that has no writer waits for one.
  fd_guard fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    return last_error();
  }
  return posix::read_regular_file(fd.get(), limit);
}

bool is_symbolic_link(const std::string& path) {
  struct stat info {};
  return !posix::holds_nul(path) && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return !posix::holds_nul(a) && !posix::holds_nul(b) && ::stat(a.c_str(), &first) == 0 &&
         ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

tl::expected<unsigned, std::string> permission_bits(const std::string& path) {
  if (posix::holds_nul(path)) {
    return failure(nul_in_path_text);
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return last_error();
  }
  return static_cast<unsigned>(info.st_mode & 0777);
}

namespace {

// Writes `bytes` as the file at `path` through a flushed temporary file beside it, which `prepare`
// gives its owner and permissions before anything is written into it.
file_result write_new_file_with(const std::string& path, std::string_view bytes,
                                const std::function<file_result(int fd)>& prepare) {
  const std::string name = name_of(path);
  if (name.empty()) {
    return error_of(ENOENT);
  }
  fd_guard folder(::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) {
    return last_error();
  }
  struct stat info {};
  if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(info.st_mode)) {
    return failure(symbolic_link_text);
  }
  auto temp = create_temp_file(folder.get());
  if (!temp) {
    return tl::unexpected(temp.error());
  }
  const auto discard = [&](tl::unexpected<std::string> error) {
    ::unlinkat(folder.get(), temp->name.c_str(), 0);
    return error;
  };
  if (auto prepared = prepare(temp->fd.get()); !prepared) {
    return discard(tl::unexpected(prepared.error()));
  }
  if (auto moved = write_and_rename(folder.get(), *temp, name, bytes); !moved) {
    return discard(tl::unexpected(moved.error()));
  }
  return flush_folder(folder.get());
}

} // namespace

file_result write_new_file(const std::string& path, std::string_view bytes,
                           const std::string& model) {
  if (posix::holds_nul(path) || posix::holds_nul(model)) {
    return failure(nul_in_path_text);
  }
  struct stat like {};
  if (::stat(model.c_str(), &like) != 0) {
    return last_error();
  }
  return write_new_file_with(path, bytes, [&](int fd) -> file_result {
    // Whoever may read the model may read this file, and no one else: never the owner or group of
    // a file that stood in its place, which anyone who may write the folder could have put there.
    // The model's owner and group where this user may give them (root, or the owner to one of its
    // groups); elsewhere the new file is this user's, as any new file is.
    if (::fchown(fd, like.st_uid, like.st_gid) != 0) {
      (void)::fchown(fd, static_cast<uid_t>(-1), like.st_gid);
    }
    if (::fchmod(fd, static_cast<mode_t>(like.st_mode & 0777)) != 0) {
      return last_error();
    }
    return {};
  });
}

file_result write_private_file(const std::string& path, std::string_view bytes) {
  if (posix::holds_nul(path)) {
    return failure(nul_in_path_text);
  }
  return write_new_file_with(path, bytes, [](int fd) -> file_result {
    if (::fchmod(fd, 0600) != 0) {
      return last_error();
    }
    return {};
  });
}

file_result replace_file_bytes(const std::string& path, std::string_view bytes) {
  if (path.empty()) {
    return error_of(ENOENT);
  }
  if (posix::holds_nul(path)) {
    return failure(nul_in_path_text);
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
    return write_through_temp(*target, bytes, nullptr, -1);
  }
  if (S_ISDIR(info.st_mode)) {
    return error_of(EISDIR);
  }
  if (!S_ISREG(info.st_mode)) {
    return failure(not_regular_file_text);
  }
  // Refuse, as opening it would, a file that this user may not write; O_NONBLOCK and the second
  // look guard against a pipe put in its place meanwhile.
  fd_guard file(::open(target->c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0 && errno == EACCES) {
    file = fd_guard(::open(target->c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  }
  if (file.get() < 0) {
    return last_error();
  }
  if (::fstat(file.get(), &info) != 0) {
    return last_error();
  }
  if (!S_ISREG(info.st_mode)) {
    return failure(not_regular_file_text);
  }
  return write_through_temp(*target, bytes, &info, file.get());
}

tl::expected<std::string, std::string> absolute_path(const std::string& path) {
  if (posix::holds_nul(path)) {
    return failure(nul_in_path_text);
  }
  return posix::absolute_path(path);
}

} // namespace quillix
