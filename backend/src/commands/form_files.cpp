/*
 * Resolves a form's template and solver to paths and reports for each whether it exists. A missing
 * file is a false flag in a successful result; the command fails only when the folder or a path
 * cannot be resolved.
 */
#include "commands/commands.hpp"
#include "commands/solver_path.hpp"
#include "ots/ots_root.hpp"
#include "platform/files.hpp"

namespace quillix {

result<FormFilesResult> find_form_files(const AppHandle& app, std::string_view ots_root,
                                        std::string_view template_path,
                                        std::string_view solver_name) {
  const auto root = resolve_ots_root(app, ots_root);
  if (!root) {
    return fail(root.error());
  }
  auto template_file = resolve_inside_root(*root, template_path);
  if (!template_file) {
    return fail(template_file.error());
  }
  auto solver = solver_path(*root, solver_name);
  if (!solver) {
    return fail(solver.error());
  }
  FormFilesResult record;
  // The test must come before the move, which gives the path's text away.
  record.template_found = path_exists(*template_file);
  record.template_path = std::move(*template_file);
  record.solver_found = path_exists(*solver);
  record.solver_path = std::move(*solver);
  return record;
}

} // namespace quillix
