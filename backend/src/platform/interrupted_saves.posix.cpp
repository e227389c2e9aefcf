/*
 * Protects a file that is rewritten in place by keeping its old content in a separate copy until
 * the rewrite is done. A save calls keep before it touches the file and forget once the new
 * content is on the disk. The copy stays locked in between, and the system drops that lock when
 * the process ends, so a copy that can be locked belongs to no running save.
 * restore_interrupted_saves collects the copies by name, and each one is locked, parsed, matched
 * against its file, written back and removed.
 */
#include "platform/interrupted_saves.hpp"

#include "platform/in_place_copy.posix.hpp"
#include "platform/private_folder.hpp"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/file.h>
#include <unistd.h>

namespace quillix {
namespace {

using posix::fd_guard;
using posix::last_error;

// The first line of every copy, so that nothing else in the folder is taken for one.
constexpr std::string_view copy_heading = "quillix in-place save 1\n";
constexpr std::string_view copy_suffix = ".copy";

// How long after its copy was kept a rewrite may still have been under way. A file changed later
// than that was saved again since, by some other means: its content then is the user's newer one.
constexpr long rewrite_span_seconds = 60;

// The copies' folder, opened; none when there is none yet.
tl::expected<std::optional<fd_guard>, std::string> open_copies_folder(bool create) {
  auto data = private_data_folder();
  if (!data) {
    return tl::unexpected(data.error());
  }
  const std::string folder = *data + "/" + in_place_saves_folder;
  if (create) {
    if (auto made = make_private_folder(folder); !made) {
      return tl::unexpected(folder + ": " + made.error());
    }
  }
  fd_guard fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    // A missing folder is an ordinary answer when only looking: no save has needed a copy yet.
    // After a create it is an error like the others.
    if (errno == ENOENT && !create) {
      return std::optional<fd_guard>();
    }
    return tl::unexpected(folder + ": " + last_error().value());
  }
  return std::optional<fd_guard>(std::move(fd));
}

// What a copy says: which file it is of, and that file's old content.
struct kept_copy {
  dev_t device = 0;
  ino_t index = 0;
  std::string path;
  std::string old;
};

// Reads a number that `end` must follow directly, and moves `text` past both. With ' ' as `end`,
// "12 34" gives 12 and leaves "34"; a number that overflows its type, or that ends the text, is
// refused and leaves `text` as it was.
template <class Number> bool read_number(std::string_view& text, char end, Number& number) {
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || rest == text.data() + text.size() || *rest != end) {
    return false;
  }
  text.remove_prefix(static_cast<std::size_t>(rest - text.data()) + 1);
  return true;
}

// After the heading come device, inode and path length, then the path and the old content. "5 77
// 4", a newline, "/a/b", a newline and "hi" give device 5, index 77, path "/a/b" and old "hi". The
// path is cut by its length because a POSIX path may itself hold a newline.
std::optional<kept_copy> parse_copy(std::string_view text) {
  if (text.substr(0, copy_heading.size()) != copy_heading) {
    return std::nullopt;
  }
  text.remove_prefix(copy_heading.size());
  kept_copy copy;
  std::size_t length = 0;
  if (!read_number(text, ' ', copy.device) || !read_number(text, ' ', copy.index) ||
      !read_number(text, '\n', length) || text.size() < length + 1 || text[length] != '\n') {
    return std::nullopt;
  }
  copy.path = std::string(text.substr(0, length));
  copy.old = std::string(text.substr(length + 1));
  return copy;
}

// Puts the copy `name` in `folder` back, when no save holds it; the line for the user, if any.
std::optional<std::string> restore_one(int folder, const std::string& name) {
  fd_guard fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // The lock is tried without waiting, so a save in progress does not delay the start. It is held
  // until `fd` closes on return, which keeps a second starting program off the same copy.
  if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    return std::nullopt;
  }
  struct stat kept_at {};
  const auto text = posix::read_regular_file(fd.get());
  const auto copy = text ? parse_copy(*text) : std::nullopt;
  // Something that does not parse as a copy is left where it is, without a line for the user.
  if (!copy || ::fstat(fd.get(), &kept_at) != 0) {
    return std::nullopt;
  }
  const std::string failed =
      "Could not put back " + copy->path + " as it was before a save into it was interrupted: ";
  // O_NONBLOCK keeps the open from waiting if a FIFO now stands at the path, and O_NOFOLLOW
  // refuses a link put there.
  fd_guard target(
      ::open(copy->path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  // With errors such as a denied permission the file may still be the right one, so the copy stays
  // for a later start to try again.
  if (target.get() < 0 && errno != ENOENT && errno != ELOOP) {
    return failed + last_error().value();
  }
  // A file that is gone, or that another has taken its place of, has nothing to put back.
  struct stat info {};
  // Device and inode prove that this is the file the copy was made of, not a new one under the
  // same path. The times compare in whole seconds: for a copy last written at 1000, a file changed
  // at 1060 is still put back, one changed at 1061 is not.
  const bool same = target.get() >= 0 && ::fstat(target.get(), &info) == 0 &&
                    S_ISREG(info.st_mode) && info.st_dev == copy->device &&
                    info.st_ino == copy->index &&
                    info.st_mtim.tv_sec <= kept_at.st_mtim.tv_sec + rewrite_span_seconds;
  if (!same) {
    (void)::unlinkat(folder, name.c_str(), 0);
    return std::nullopt;
  }
  // The old bytes go over the new ones first, then the file is cut to the old size, which removes
  // what a longer new content left behind. The copy is removed only after fsync, so a stop at any
  // step before leaves it for another try.
  auto written = posix::write_all_at(target.get(), copy->old, 0);
  if (written && (::ftruncate(target.get(), static_cast<off_t>(copy->old.size())) != 0 ||
                  ::fsync(target.get()) != 0)) {
    written = last_error();
  }
  if (!written) {
    return failed + written.error();
  }
  (void)::unlinkat(folder, name.c_str(), 0);
  return "Put back " + copy->path + " as it was before a save into it was interrupted.";
}

} // namespace

namespace posix {

in_place_copy::in_place_copy(fd_guard fd, int folder, std::string name)
    : fd_(std::move(fd)), folder_(folder), name_(std::move(name)) {}

tl::expected<in_place_copy, std::string>
in_place_copy::keep(const std::string& path, const struct stat& info, std::string_view old) {
  auto folder = open_copies_folder(true);
  if (!folder) {
    return tl::unexpected(folder.error());
  }
  std::random_device random;
  std::string name;
  fd_guard fd;
  // O_EXCL makes a name that is already in use fail with EEXIST, the one error that leads to
  // another random name.
  for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
    name = std::to_string(random()) + std::to_string(random()) + std::string(copy_suffix);
    fd = fd_guard(::openat((*folder)->get(), name.c_str(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0 && errno != EEXIST) {
      return last_error();
    }
  }
  if (fd.get() < 0) {
    return error_of(EEXIST);
  }
  // From here `copy` owns both descriptors; `folder` has released its own.
  in_place_copy copy(std::move(fd), (*folder)->release(), name);
  std::string text(copy_heading);
  // This layout must stay in step with parse_copy; a change to it needs a new heading.
  text += std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " +
          std::to_string(path.size()) + "\n" + path + "\n";
  text += old;
  // Locked before the first byte is written, so that a program starting now passes over the
  // unfinished copy.
  if (::flock(copy.fd_.get(), LOCK_EX) != 0) {
    return last_error();
  }
  auto written = write_all_at(copy.fd_.get(), text, 0);
  // The folder is flushed as well, because fsync on a new file does not ensure that its name
  // survives a crash.
  if (written && (::fsync(copy.fd_.get()) != 0 || ::fsync(copy.folder_.get()) != 0)) {
    written = last_error();
  }
  if (!written) {
    copy.forget();
    return tl::unexpected(written.error());
  }
  return copy;
}

// The name is removed before the close frees the lock. In the other order a starting program could
// lock the copy in between and put the old content over the finished save. An object dropped
// without this call leaves its copy on the disk.
void in_place_copy::forget() {
  if (fd_.get() >= 0) {
    (void)::unlinkat(folder_.get(), name_.c_str(), 0);
    fd_.close();
  }
}

} // namespace posix

std::vector<std::string> restore_interrupted_saves() {
  std::vector<std::string> lines;
  auto folder = open_copies_folder(false);
  if (!folder) {
    lines.push_back("Could not look for interrupted saves in " + folder.error());
    return lines;
  }
  if (!*folder) {
    return lines;
  }
  // Names are gathered before any restore, since restore_one removes entries and would change the
  // folder during the walk. If the walk fails midway, the names found so far are still handled.
  std::vector<std::string> names;
  (void)posix::each_entry(
      (*folder)->get(), [&](std::string name) -> tl::expected<void, std::string> {
        if (name.size() > copy_suffix.size() &&
            std::string_view(name).substr(name.size() - copy_suffix.size()) == copy_suffix) {
          names.push_back(std::move(name));
        }
        return {};
      });
  for (const std::string& name : names) {
    if (auto line = restore_one((*folder)->get(), name)) {
      lines.push_back(std::move(*line));
    }
  }
  return lines;
}

} // namespace quillix
