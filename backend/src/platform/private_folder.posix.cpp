/*
 * Builds a folder path from the environment or the user database, creates what is missing of it,
 * then opens the last folder and checks it through that descriptor. Creation accepts whatever
 * already stands at the path, so the checks after it decide whether the result is usable. Failures
 * come back as error texts, and nothing is kept between calls.
 */
#include "platform/private_folder.hpp"

#include "platform/descriptor.posix.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillix {
namespace {

using posix::failure;
using posix::fd_guard;
using posix::folder_of;
using posix::last_error;

// Makes `path` and its missing parents; a parent made here is private too, as the base folders
// of a user's data are.
file_result make_folders(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) {
    return {};
  }
  // Only a missing parent is worth recursing for; "/" and "." end the climb.
  if (errno != ENOENT || path == "/" || path == ".") {
    return last_error();
  }
  if (auto parent = make_folders(folder_of(path)); !parent) {
    return parent;
  }
  // EEXIST counts as success here too, since another process may have made the folder since the
  // first try.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return last_error();
  }
  return {};
}

// The user's home folder: $HOME, or the user database's entry when it is unset.
std::string home_folder() {
  const char* home = std::getenv("HOME");
  // An empty or relative HOME is passed over like an unset one.
  if (home != nullptr && home[0] == '/') {
    return home;
  }
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return "/";
}

} // namespace

file_result make_private_folder(const std::string& path) {
  if (posix::holds_nul(path)) {
    return failure(nul_in_path_text);
  }
  if (auto made = make_folders(path); !made) {
    return made;
  }
  struct stat entry {};
  // Gives links their own error text: with O_DIRECTORY, the open below may report one as ENOTDIR.
  if (::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
    return failure(symbolic_link_text);
  }
  // Owner and mode are read and changed through this descriptor, so they concern one folder even
  // if the path is replaced meanwhile.
  fd_guard folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.get() < 0) {
    if (errno == ELOOP) {
      return failure(symbolic_link_text);
    }
    return errno == ENOTDIR ? failure("is not a directory") : last_error();
  }
  struct stat info {};
  if (::fstat(folder.get(), &info) != 0) {
    return last_error();
  }
  if (info.st_uid != ::geteuid()) {
    return failure("is owned by another user");
  }
  // The mask includes the set-id and sticky bits, so 02700 is reset to 0700 just as 0755 is.
  if ((info.st_mode & 07777) != 0700 && ::fchmod(folder.get(), 0700) != 0) {
    return last_error();
  }
  return {};
}

tl::expected<std::string, std::string> private_data_folder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const std::string base = data_home != nullptr && data_home[0] == '/'
                               ? std::string(data_home)
                               : home_folder() + "/.local/share";
  // "/data" and "/data/" both give "/data/quillix"; `base` is never empty, so back() is valid.
  std::string folder = (base.back() == '/' ? base : base + "/") + "quillix";
  if (auto made = make_private_folder(folder); !made) {
    return tl::unexpected(folder + ": " + made.error());
  }
  return folder;
}

} // namespace quillix
