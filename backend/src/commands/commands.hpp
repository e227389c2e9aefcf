#pragma once

#include "app_handle.hpp"
#include "platform/process.hpp"
#include "result.hpp"

#include <string_view>

namespace quillix {

// Reads a blank template at `template_path` inside the OpenTaxSolver folder named by `ots_root`.
result<FileContentResult> read_template(const AppHandle& app, std::string_view ots_root,
                                        std::string_view template_path);

// Tells whether the OpenTaxSolver folder named by `ots_root` holds a form's blank template at
// `template_path` and its solver program `solver_name`, looked for where read_template and
// run_solver look.
result<FormFilesResult> find_form_files(const AppHandle& app, std::string_view ots_root,
                                        std::string_view template_path,
                                        std::string_view solver_name);

// Reads the whole UTF-8 text file at `path`, used exactly as received.
result<FileContentResult> read_text_file(std::string_view path);

// Replaces the content of the file at `path` with `content`; the old content survives a failure.
result<FileWriteResult> write_text_file(std::string_view path, std::string_view content);

// Reads the whole PDF at `path`, at most pdf_read_limit of it, refused unless whole as
// pdf_problem sees it; its bytes are answered in base64.
result<PdfContentResult> read_pdf_file(std::string_view path);

// Replaces the content of the file at `path` with the PDF whose base64 is `content`, as
// write_text_file does; refused before any write unless it is a whole PDF within pdf_read_limit.
result<FileWriteResult> write_pdf_file(std::string_view path, std::string_view content);

// The files directly in the folder at the absolute path `path` (reached through links, as the
// files are): the regular files that are not hidden (a name that starts with a dot) and whose names
// are UTF-8, sorted by their bytes.
result<FolderListResult> list_folder(std::string_view path);

// Writes a run's results `content` beside the return at `return_path`, as "<stem>_out.txt", with
// the return's permission bits. Refuses a symbolic link in that place, and the return itself.
result<FileWriteResult> keep_results(std::string_view return_path, std::string_view content);

// The bounds of a solver run. A real solver takes a few milliseconds and prints a few KiB, and the
// window waits while it runs:
// - 30 s is thousands of times a real run, and still ends a hung solver before the user gives
//   up on the window;
// - 250 ms after the solver exits is ample to read what it wrote (already in the pipes), and
//   short enough that a process it left behind holding them delays nothing that matters;
// - 1 MiB of each console stream is hundreds of times a real solver's output, and small enough
//   for the results view.
inline constexpr run_limits solver_run_limits{std::chrono::seconds(30),
                                              std::chrono::milliseconds(250), 1024 * 1024};

// Writes `content` as the solver input in the work folder, runs the form's solver within
// `limits` and collects its exit status, console output and results file. Runs of this and other
// processes take turns in the work folder, so that none reads another's results.
result<SolverRunResult> run_solver(const AppHandle& app, std::string_view ots_root,
                                   std::string_view solver_name, std::string_view input_file_name,
                                   std::string_view content,
                                   const run_limits& limits = solver_run_limits);

// The bounds of a fill. The release's tool fills a form in 10 to 80 ms and prints a line per
// page; the bounds of a solver run hold with the same margins.
inline constexpr run_limits fill_run_limits = solver_run_limits;

// Prints the results `results_text` of a run onto the pages of the form whose page data the
// OpenTaxSolver folder holds as "src/formdata/<form_data_name>_meta.dat" and "_pdf.dat", with
// the folder's own PDF tool run in the work folder within `limits`, rounding each value to whole
// dollars when asked. The PDF is accepted only whole, and put beside the return at `return_path`
// as "<stem>_out.pdf" as keep_results puts results there, or, for an empty `return_path`, left in
// the work folder, which every run and fill clears first. A failed fill leaves an earlier PDF
// beside the return as it was.
result<FilledFormsResult> fill_forms(const AppHandle& app, std::string_view ots_root,
                                     std::string_view form_data_name, std::string_view results_text,
                                     bool round_to_whole_dollars, std::string_view return_path,
                                     const run_limits& limits = fill_run_limits);

// This process's recovery draft of the unsaved text `content` of the return at `document_path`
// (empty: a return with no file yet), kept in the user's recovery folder until it is removed.
result<DraftIdResult> write_draft(std::string_view document_path, std::string_view content);

// This process's recovery draft, if it has one, and those left by programs that ended with
// unsaved changes; never those of another window that is still open.
result<DraftListResult> list_drafts();

// The return's path and the text of the recovery draft `id`.
result<DraftContentResult> read_draft(std::string_view id);

// Removes the recovery draft `id`, once its changes are saved, discarded or taken back.
result<DraftIdResult> remove_draft(std::string_view id);

// Removes from the work folder the copy of the return and the results file that this process's
// last run left there, when they are still the files that run left. For the end of the program.
void remove_run_copies();

} // namespace quillix
