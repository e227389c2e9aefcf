/*
 * Finds a solver program by trying the platform's own folder under "bin" first and then "bin"
 * itself, with both candidates confined to the root.
 */
#include "commands/solver_path.hpp"

#include "ots/ots_root.hpp"
#include "platform/files.hpp"
#include "platform/platform_values.hpp"

namespace quillix {

result<std::string> solver_path(const std::string& root, std::string_view solver_name) {
  if (solver_name.find('\0') != std::string_view::npos) {
    return fail("Solver name cannot contain a NUL character.");
  }
  const std::string program =
      std::string(solver_name) + std::string(current_platform.program_suffix);
  const std::string first_place = "bin/" + std::string(current_platform.os_name) + "/" + program;
  const auto first = resolve_inside_root(root, first_place);
  if (!first) {
    return first;
  }
  if (path_exists(*first)) {
    return first;
  }
  // Returned without a test for existence, so callers check the path themselves and can name it in
  // their message.
  return resolve_inside_root(root, "bin/" + program);
}

} // namespace quillix
