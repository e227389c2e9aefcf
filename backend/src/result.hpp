#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <vector>

namespace quillix {

// A command's outcome: its value, or the one message text that ends it.
template <class T> using result = tl::expected<T, std::string>;

// Shorthand for returning a message text as a failed result.
inline tl::unexpected<std::string> fail(std::string message) {
  return tl::unexpected<std::string>(std::move(message));
}

// Result of read_template and read_text_file.
struct FileContentResult {
  std::string content;
};

// Result of read_pdf_file: the path as received and the file's bytes in base64.
struct PdfContentResult {
  std::string path;
  std::string content;
};

// Result of write_text_file and write_pdf_file.
struct FileWriteResult {
  std::string path;
};

// Result of find_form_files: where a form's blank template and solver program are looked for in
// the OpenTaxSolver folder, and whether each is there.
struct FormFilesResult {
  std::string template_path;
  bool template_found = false;
  std::string solver_path;
  bool solver_found = false;
};

// Result of run_solver. The console members are named *_text because stdout and stderr are
// macros in C; their JSON keys are "stdout" and "stderr".
struct SolverRunResult {
  std::optional<std::int32_t> status_code;
  std::string stdout_text;
  std::string stderr_text;
  std::optional<std::string> output_path;
  std::optional<std::string> output_text;
  // True when the results file held bytes that are not UTF-8, shown in output_text as U+FFFD.
  bool output_not_utf8 = false;
};

// One file of a folder as list_folder names it: its name, when it was last modified (in
// milliseconds since the epoch, and in nanoseconds as decimal digits, as fine as the system keeps
// it) and its size in bytes.
struct FolderEntry {
  std::string name;
  std::int64_t modified_ms = 0;
  std::string modified_ns;
  std::uint64_t size = 0;
};

// Result of list_folder, its entries sorted by the bytes of their names.
struct FolderListResult {
  std::vector<FolderEntry> entries;
};

// Result of fill_forms: where the filled-out forms were put.
struct FilledFormsResult {
  std::string path;
};

// Result of write_draft and remove_draft: the draft written or removed.
struct DraftIdResult {
  std::string id;
};

// One recovery draft as list_drafts names it: its id, the return it holds unsaved changes of
// (none for a return with no file yet), and whether it is this process's own.
struct DraftEntry {
  std::string id;
  std::optional<std::string> document_path;
  bool own = false;
};

// Result of list_drafts.
struct DraftListResult {
  std::vector<DraftEntry> drafts;
};

// Result of read_draft: the return's path and the unsaved text.
struct DraftContentResult {
  std::optional<std::string> document_path;
  std::string content;
};

} // namespace quillix
