#include "commands/commands.hpp"
#include "commands/utf8.hpp"
#include "ots/ots_root.hpp"
#include "ots/path_text.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "platform/temp_dir.hpp"

#include <string>

namespace quillix {
namespace {

inline constexpr std::string_view work_folder_name = "quillix-tax-work";

// The solver program: "bin/<os>/<program>" if it exists, otherwise "bin/<program>".
result<std::string> solver_path(const std::string& root, std::string_view solver_name) {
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
  return resolve_inside_root(root, "bin/" + program);
}

} // namespace

result<SolverRunResult> run_solver(const AppHandle& app, std::string_view ots_root,
                                   std::string_view solver_name, std::string_view input_file_name,
                                   std::string_view content) {
  const auto root = resolve_ots_root(app, ots_root);
  if (!root) {
    return fail(root.error());
  }
  const auto solver = solver_path(*root, solver_name);
  if (!solver) {
    return fail(solver.error());
  }
  if (!path_exists(*solver)) {
    return fail("Solver binary does not exist: " + *solver);
  }
  const std::string input_name = trim_white_space(input_file_name);
  if (input_name.empty()) {
    return fail("Input file name is required.");
  }
  if (!is_plain_file_name(input_name)) {
    return fail("Use a file name only, without folder separators.");
  }

  const std::string work_dir = join_path(temp_dir(), work_folder_name, current_platform);
  if (const auto created = create_private_directory(work_dir); !created) {
    return fail("Could not create work directory " + work_dir + ": " + created.error());
  }
  const std::string input_path = join_path(work_dir, input_name, current_platform);
  if (const auto written = write_file_bytes(input_path, content); !written) {
    return fail("Could not write solver input " + input_path + ": " + written.error());
  }
  // A results file left by an earlier run must not pass for this run's results.
  const std::string output_path =
      join_path(work_dir, file_stem(input_name) + "_out.txt", current_platform);
  if (const auto removed = remove_file_if_present(output_path); !removed) {
    return fail("Could not remove old solver output " + output_path + ": " + removed.error());
  }

  auto ran = run_process(*solver, input_name, work_dir);
  if (!ran) {
    return fail("Could not run solver " + *solver + ": " + ran.error());
  }

  SolverRunResult record;
  if (path_exists(output_path)) {
    const auto bytes = read_file_bytes(output_path);
    const bool valid = bytes && is_valid_utf8(*bytes);
    if (!valid) {
      const std::string reason = bytes ? std::string(invalid_utf8_text) : bytes.error();
      return fail("Solver ran but output could not be read from " + output_path + ": " + reason);
    }
    record.output_path = output_path;
    record.output_text = *bytes;
  }
  record.status_code = ran->status_code;
  record.stdout_text = decode_utf8_lossy(ran->stdout_bytes);
  record.stderr_text = decode_utf8_lossy(ran->stderr_bytes);
  return record;
}

} // namespace quillix
