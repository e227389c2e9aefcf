#include "platform/temp_dir.hpp"

#include "platform/error_text.hpp"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace quillix {

std::string temp_dir() {
  const char* from_env = std::getenv("TMPDIR");
  return from_env != nullptr && *from_env != '\0' ? std::string(from_env) : std::string("/tmp");
}

own_folder_place own_folder_in_temp(const std::string& name) {
  // The runtime folder belongs to the user alone.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    return {runtime, name};
  }
  // In the shared folder, a name of its own keeps one user's folder from blocking another's.
  return {temp_dir(), name + "-" + std::to_string(::geteuid())};
}

tl::expected<std::string, std::string> fresh_folder_in_temp(const std::string& name) {
  const std::string base = temp_dir();
  std::string pattern = (base.back() == '/' ? base : base + "/") + name + "-XXXXXX";
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  // mkdtemp makes the folder with mode 0700.
  if (::mkdtemp(text.data()) == nullptr) {
    return tl::unexpected(system_error_text(errno));
  }
  return std::string(text.data());
}

tl::expected<void, std::string> remove_empty_folder(const std::string& path) {
  if (::rmdir(path.c_str()) != 0) {
    return tl::unexpected(system_error_text(errno));
  }
  return {};
}

} // namespace quillix
