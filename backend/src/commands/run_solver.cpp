#include "commands/commands.hpp"
#include "commands/solver_path.hpp"
#include "commands/work_run.hpp"
#include "ots/ots_root.hpp"
#include "ots/path_text.hpp"
#include "platform/files.hpp"
#include "platform/folder_view.hpp"
#include "platform/process.hpp"
#include "platform/work_folder.hpp"
#include "text/utf8.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quillix {
namespace {

// The trimmed input file name, or why it cannot name the solver's input.
result<std::string> input_name_of(std::string_view input_file_name) {
  std::string name = trim_white_space(input_file_name);
  if (name.empty()) {
    return fail("Input file name is required.");
  }
  if (name.find('\0') != std::string::npos) {
    return fail("Input file name cannot contain a NUL character.");
  }
  if (!is_plain_file_name(name)) {
    return fail("Use a file name only, without folder separators.");
  }
  // Solvers disagree on the results file of such a name: the real ones cut at the dot and write
  // "_out.txt", whatever follows it. The file would also be hidden in the work folder.
  if (name.front() == '.') {
    return fail("Input file name cannot start with a dot.");
  }
  return name;
}

std::string size_text(std::size_t bytes) {
  constexpr std::size_t kib = 1024;
  if (bytes % (kib * kib) == 0) {
    return std::to_string(bytes / (kib * kib)) + " MiB";
  }
  if (bytes % kib == 0) {
    return std::to_string(bytes / kib) + " KiB";
  }
  return std::to_string(bytes) + " bytes";
}

// One console stream as text: decoded, and marked where the cap cut it.
std::string console_text(std::string_view kept, std::size_t dropped, std::size_t cap) {
  if (dropped == 0) {
    return decode_utf8_lossy(kept);
  }
  // A character that the cut split is left out with the rest, so the cut shows no U+FFFD.
  const std::size_t whole = whole_characters_length(kept);
  dropped += kept.size() - whole;
  return decode_utf8_lossy(kept.substr(0, whole)) + "\n[output cut after " + size_text(cap) + ": " +
         std::to_string(dropped) + " more bytes not shown]\n";
}

} // namespace

result<SolverRunResult> run_solver(const AppHandle& app, std::string_view ots_root,
                                   std::string_view solver_name, std::string_view input_file_name,
                                   std::string_view content, const run_limits& limits) {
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
  const auto input_name = input_name_of(input_file_name);
  if (!input_name) {
    return fail(input_name.error());
  }

  const std::string work_dir = work_dir_path();
  auto folder = take_work_folder(work_dir, limits);
  if (!folder) {
    return fail(folder.error());
  }
  // The release's tools run a solver in the OpenTaxSolver folder, so returns name other files
  // (federal results, capital-gain spreadsheets) relative to it. The run stays in the private
  // work folder and sees the OpenTaxSolver folder's entries there through links, for as long as
  // it runs; the input, the results and the work folder's own files keep their names, in
  // whatever case the OpenTaxSolver folder spells them where the system ignores case.
  const std::string output_name = file_stem(*input_name) + "_out.txt";
  const auto entries = folder_entries(*root);
  if (!entries) {
    return fail("Could not list OpenTaxSolver folder " + *root + ": " + entries.error());
  }
  std::vector<std::string> shown;
  for (const std::string& name : *entries) {
    if (!same_entry_name(name, *input_name) && !same_entry_name(name, output_name)) {
      shown.push_back(name);
    }
  }
  const auto view = folder_view::show(work_dir, *root, shown);
  if (!view) {
    return fail("Could not link OpenTaxSolver folder into work directory " + work_dir + ": " +
                view.error());
  }
  const std::string input_path = join_path(work_dir, *input_name, current_platform);
  if (const auto written = folder->write_file(*input_name, content); !written) {
    return fail("Could not write solver input " + input_path + ": " + written.error());
  }
  const std::string output_path = join_path(work_dir, output_name, current_platform);

  auto ran = run_process(*solver, *input_name, work_dir, limits);
  if (!ran) {
    return fail("Could not run solver " + *solver + ": " + ran.error());
  }
  if (ran->timed_out) {
    return fail("Could not run solver " + *solver + ": it did not finish within " +
                duration_text(limits.time_limit) + " and was stopped");
  }
  if (ran->cancelled) {
    return fail("Cancelled the run of solver " + *solver + ".");
  }

  SolverRunResult record;
  auto output = folder->read_file(output_name);
  note_run_copies(*folder, {*input_name, output_name});
  if (!output) {
    return fail("Solver ran but output could not be read from " + output_path + ": " +
                output.error());
  }
  if (*output) {
    // A return may name a file in another encoding (a broker's spreadsheet) whose text the
    // solver copies: the run is still good, and the page says what was replaced.
    record.output_not_utf8 = !is_valid_utf8(**output);
    record.output_path = output_path;
    record.output_text = record.output_not_utf8 ? decode_utf8_lossy(**output) : std::move(**output);
  }
  record.status_code = ran->status_code;
  record.stdout_text = console_text(ran->stdout_bytes, ran->stdout_dropped, limits.output_cap);
  record.stderr_text = console_text(ran->stderr_bytes, ran->stderr_dropped, limits.output_cap);
  return record;
}

} // namespace quillix
