#include "platform/temp_dir.hpp"

#include <cstdlib>
#include <unistd.h>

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

} // namespace quillix
