#include "platform/recovery_folder.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace quillix {

tl::expected<std::string, std::string> recovery_folder_path() {
  // The same place the window keeps the page's own storage, as the XDG base folders name it.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') {
    return std::string(data) + "/quillix/recovery";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = ::getpwuid(::geteuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') {
    return tl::unexpected(std::string("the user has no home folder"));
  }
  return std::string(home) + "/.local/share/quillix/recovery";
}

} // namespace quillix
