#pragma once

#include "app_handle.hpp"
#include "result.hpp"

#include <string_view>

namespace quillix {

// Reads a blank template at `template_path` inside the OpenTaxSolver folder named by `ots_root`.
result<FileContentResult> read_template(const AppHandle& app, std::string_view ots_root,
                                        std::string_view template_path);

// Reads the whole UTF-8 text file at `path`, used exactly as received.
result<FileContentResult> read_text_file(std::string_view path);

// Replaces the content of the file at `path` with `content`; the old content survives a failure.
result<FileWriteResult> write_text_file(std::string_view path, std::string_view content);

// Writes `content` as the solver input in the work folder, runs the form's solver and collects
// its exit status, console output and results file.
result<SolverRunResult> run_solver(const AppHandle& app, std::string_view ots_root,
                                   std::string_view solver_name, std::string_view input_file_name,
                                   std::string_view content);

} // namespace quillix
