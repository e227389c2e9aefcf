#include "commands/beside_return.hpp"
#include "commands/commands.hpp"
#include "commands/pdf_check.hpp"
#include "commands/solver_path.hpp"
#include "commands/work_run.hpp"
#include "ots/ots_root.hpp"
#include "ots/path_text.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "platform/work_folder.hpp"
#include "text/utf8.hpp"

#include <string>
#include <vector>

namespace quillix {
namespace {

// The program that prints results onto a form's pages, in the OpenTaxSolver folder's "bin".
inline constexpr std::string_view pdf_tool_name = "universal_pdf_file_modifier";

// The names the fill uses in the work folder: the results it prints, what the tool writes, and
// the filled forms kept there when the return has no file.
inline constexpr std::string_view results_name = "fill_results.txt";
inline constexpr std::string_view output_name = "fill_output.pdf";

// The longest form data name: the release's longest is 13 characters.
inline constexpr std::size_t form_data_name_limit = 64;

// Why `name` cannot name a form's page data, if it cannot: it becomes part of two file names
// in the folder's "src/formdata".
std::optional<std::string> form_data_name_problem(std::string_view name) {
  if (name.empty()) {
    return "Form data name is required.";
  }
  if (name.size() > form_data_name_limit) {
    return "Form data name is longer than 64 characters.";
  }
  for (const char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
    if (!plain) {
      return "Form data name may hold only letters, digits, '_' and '-'.";
    }
  }
  return std::nullopt;
}

// The last line the tool printed that holds anything, as it says why it stopped.
std::string last_said_line(const process_output& ran) {
  for (const std::string* stream : {&ran.stderr_bytes, &ran.stdout_bytes}) {
    const std::string text = decode_utf8_lossy(*stream);
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos) {
      continue;
    }
    const std::size_t start = text.find_last_of("\r\n", end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
  }
  return {};
}

// An absolute path inside the resolved folder `root` for the program, which runs in the work
// folder; or the refusal of `relative`.
result<std::string> absolute_inside(const std::string& root, std::string_view relative) {
  const auto inside = resolve_inside_root(root, relative);
  if (!inside) {
    return inside;
  }
  auto absolute = absolute_path(*inside);
  if (!absolute) {
    return fail("Could not find " + *inside + ": " + absolute.error());
  }
  return std::move(*absolute);
}

} // namespace

result<FilledFormsResult> fill_forms(const AppHandle& app, std::string_view ots_root,
                                     std::string_view form_data_name, std::string_view results_text,
                                     bool round_to_whole_dollars, std::string_view return_path,
                                     const run_limits& limits) {
  const auto root = resolve_ots_root(app, ots_root);
  if (!root) {
    return fail(root.error());
  }
  const auto tool = solver_path(*root, pdf_tool_name);
  if (!tool) {
    return fail(tool.error());
  }
  if (!path_exists(*tool)) {
    return fail("This OpenTaxSolver folder has no PDF tool: " + *tool + " does not exist.");
  }
  if (const auto problem = form_data_name_problem(form_data_name)) {
    return fail(*problem);
  }
  const std::string data_prefix = "src/formdata/" + std::string(form_data_name);
  const auto meta = absolute_inside(*root, data_prefix + "_meta.dat");
  if (!meta) {
    return fail(meta.error());
  }
  const auto pages = absolute_inside(*root, data_prefix + "_pdf.dat");
  if (!pages) {
    return fail(pages.error());
  }
  for (const std::string* data : {&*meta, &*pages}) {
    if (!path_exists(*data)) {
      return fail("This OpenTaxSolver folder has no page data for form " +
                  std::string(form_data_name) + ": " + *data + " does not exist.");
    }
  }
  if (results_text.empty()) {
    return fail("Results are required to fill the forms.");
  }

  const std::string work_dir = work_dir_path();
  auto folder = take_work_folder(work_dir, limits);
  if (!folder) {
    return fail(folder.error());
  }
  // The results are written here from the text the page holds, so that no results file left
  // beside the return, perhaps older than the return, is ever printed.
  const std::string results_path = join_path(work_dir, results_name, current_platform);
  if (const auto written = folder->write_file(results_name, results_text); !written) {
    return fail("Could not write results " + results_path + ": " + written.error());
  }
  std::vector<std::string> arguments;
  if (round_to_whole_dollars) {
    arguments.emplace_back("-round_to_whole_numbers");
  }
  arguments.insert(arguments.end(),
                   {*meta, std::string(results_name), *pages, "-o", std::string(output_name)});
  const auto ran = run_process(*tool, arguments, work_dir, limits);
  const auto filled = ran ? folder->read_file(output_name)
                          : tl::expected<std::optional<std::string>, std::string>();
  // What the tool wrote is the user's data, good or not: it goes with the window, and a failed
  // fill leaves nothing of it behind.
  const std::string form_pdf = std::string(form_data_name) + "_filled.pdf";
  (void)folder->remove_file(output_name);
  note_run_copies(*folder, {std::string(results_name), form_pdf});

  const std::string failed = "Could not fill forms with " + *tool + ": ";
  if (!ran) {
    return fail("Could not run PDF tool " + *tool + ": " + ran.error());
  }
  if (ran->timed_out) {
    return fail(failed + "it did not finish within " + duration_text(limits.time_limit) +
                " and was stopped.");
  }
  if (ran->cancelled) {
    return fail("Cancelled filling the forms with " + *tool + ".");
  }
  if (!ran->status_code) {
    return fail(failed + "it was ended by a signal.");
  }
  if (*ran->status_code != 0) {
    const std::string said = last_said_line(*ran);
    return fail(failed + "it exited with status " + std::to_string(*ran->status_code) +
                (said.empty() ? "." : " (" + said + ")."));
  }
  const std::string output_path = join_path(work_dir, output_name, current_platform);
  if (!filled) {
    return fail("Could not read filled forms " + output_path + ": " + filled.error());
  }
  if (!*filled) {
    return fail(failed + "it wrote no PDF.");
  }
  // A refused PDF never reaches the return's folder: the forms of an earlier fill stay.
  if (const auto problem = pdf_problem(**filled)) {
    return fail(failed + "what it wrote is not a whole PDF (" + *problem + ").");
  }

  if (!return_path.empty()) {
    auto kept = write_beside_return(return_path, "_out.pdf", **filled, "filled forms");
    if (!kept) {
      return fail(kept.error());
    }
    return FilledFormsResult{std::move(kept->path)};
  }
  const std::string kept_path = join_path(work_dir, form_pdf, current_platform);
  if (const auto written = folder->write_file(form_pdf, **filled); !written) {
    return fail("Could not keep filled forms " + kept_path + ": " + written.error());
  }
  note_run_copies(*folder, {std::string(results_name), form_pdf});
  return FilledFormsResult{kept_path};
}

} // namespace quillix
