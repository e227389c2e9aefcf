#include "platform/temp_dir.hpp"

#include <cstdlib>

namespace quillix {

std::string temp_dir() {
  const char* from_env = std::getenv("TMPDIR");
  return from_env != nullptr && *from_env != '\0' ? std::string(from_env) : std::string("/tmp");
}

} // namespace quillix
