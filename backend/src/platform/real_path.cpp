/*
 * Strips the prefix by comparing text alone, without asking the file system.
 */
#include "platform/real_path.hpp"

namespace quillix {

std::string without_long_path_prefix(std::string_view path) {
  constexpr std::string_view unc = R"(\\?\UNC\)";
  constexpr std::string_view local = R"(\\?\)";
  // Tested first because the shorter prefix matches here too and would leave "UNC\server\share".
  if (path.substr(0, unc.size()) == unc) {
    return std::string(R"(\\)").append(path.substr(unc.size()));
  }
  if (path.substr(0, local.size()) == local) {
    return std::string(path.substr(local.size()));
  }
  return std::string(path);
}

} // namespace quillix
