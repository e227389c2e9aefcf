/*
 * Lets realpath resolve the path; when it fails, the result is nothing.
 */
#include "platform/real_path.hpp"

#include <cstdlib>
#include <memory>

namespace quillix {

std::optional<std::string> real_path(const std::string& path) {
  // c_str() would end at an embedded NUL and so name another path.
  if (path.empty() || path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  // Given a null buffer, realpath allocates the result, which free must release.
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
  if (resolved == nullptr) {
    return std::nullopt;
  }
  return std::string(resolved.get());
}

} // namespace quillix
