/*
 * Reads the link /proc/self/exe and drops the file name from its target; a failed read gives none.
 */
#include "platform/program_folder.hpp"

#include <system_error>

namespace quillix {

std::optional<std::filesystem::path> program_folder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::nullopt;
  }
  return program.parent_path();
}

} // namespace quillix
