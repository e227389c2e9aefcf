#include "platform/folder_view.hpp"

#include "platform/descriptor.posix.hpp"
#include "platform/files.hpp"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quillix {
namespace {

using posix::each_entry;
using posix::failure;
using posix::fd_guard;
using posix::last_error;

// True when `name` in the folder `fd` is a symbolic link; a missing entry is none.
bool is_link(int fd, const std::string& name) {
  struct stat info {};
  return ::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

} // namespace

tl::expected<std::vector<std::string>, std::string> folder_entries(const std::string& folder) {
  if (posix::holds_nul(folder)) {
    return failure(nul_in_path_text);
  }
  const fd_guard fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) {
    return last_error();
  }
  std::vector<std::string> names;
  const auto walked =
      each_entry(fd.get(), [&](std::string name) -> tl::expected<void, std::string> {
        names.push_back(std::move(name));
        return {};
      });
  if (!walked) {
    return tl::unexpected(walked.error());
  }
  return names;
}

bool same_entry_name(std::string_view a, std::string_view b) {
  return a == b;
}

struct folder_view::state {
  fd_guard folder;
  std::vector<std::string> linked;
};

folder_view::folder_view(std::unique_ptr<state> held) : state_(std::move(held)) {}
folder_view::folder_view(folder_view&&) noexcept = default;
folder_view& folder_view::operator=(folder_view&&) noexcept = default;

folder_view::~folder_view() {
  if (!state_) {
    return;
  }
  // Only links are removed: whatever a solver put in place of one stays. A link that cannot be
  // removed now goes with the next view.
  for (const std::string& name : state_->linked) {
    if (is_link(state_->folder.get(), name)) {
      (void)::unlinkat(state_->folder.get(), name.c_str(), 0);
    }
  }
}

const std::vector<std::string>& folder_view::linked() const {
  return state_->linked;
}

tl::expected<folder_view, std::string> folder_view::show(const std::string& folder,
                                                         const std::string& source,
                                                         const std::vector<std::string>& names) {
  if (posix::holds_nul(folder) || posix::holds_nul(source)) {
    return failure(nul_in_path_text);
  }
  // The links are read from the solver's folder: their targets must not depend on ours.
  const auto target_folder = posix::absolute_path(source);
  if (!target_folder) {
    return tl::unexpected(target_folder.error());
  }
  auto held = std::make_unique<state>();
  held->folder = fd_guard(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  const int fd = held->folder.get();
  if (fd < 0) {
    return last_error();
  }
  // Links are never made there by anything else: the folder is private to this program.
  const auto cleared =
      each_entry(fd, [&](const std::string& name) -> tl::expected<void, std::string> {
        if (is_link(fd, name) && ::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) {
          return last_error();
        }
        return {};
      });
  if (!cleared) {
    return tl::unexpected(cleared.error());
  }
  const std::string prefix = target_folder->back() == '/' ? *target_folder : *target_folder + "/";
  folder_view view(std::move(held));
  for (const std::string& name : names) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        posix::holds_nul(name)) {
      continue;
    }
    struct stat info {};
    if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      continue;
    }
    if (errno != ENOENT) {
      return last_error();
    }
    if (::symlinkat((prefix + name).c_str(), fd, name.c_str()) != 0) {
      return last_error();
    }
    view.state_->linked.push_back(name);
  }
  return view;
}

} // namespace quillix
