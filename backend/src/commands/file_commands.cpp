/*
 * Reads templates and the user's files as text, and passes writes on to shared helpers. Both
 * reading commands go through read_utf8_file and put the path in front of its error text; a
 * template's path is first resolved inside the OpenTaxSolver folder. No state is kept between
 * calls.
 */
#include "commands/beside_return.hpp"
#include "commands/commands.hpp"
#include "commands/replace_user_file.hpp"
#include "ots/ots_root.hpp"
#include "platform/files.hpp"
#include "text/text_encoding.hpp"

#include <string>

namespace quillix {
namespace {

// The whole file as UTF-8 text, or the system error text, or what the file is if not text.
tl::expected<std::string, std::string> read_utf8_file(const std::string& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) {
    return bytes;
  }
  if (auto problem = text_file_problem(*bytes)) {
    return tl::unexpected(std::move(*problem));
  }
  // Converted only after the check: "a\rb" becomes "a\nb", while text that already holds an LF
  // stays as it is.
  return lone_cr_lines_as_lf(std::move(*bytes));
}

} // namespace

result<FileContentResult> read_template(const AppHandle& app, std::string_view ots_root,
                                        std::string_view template_path) {
  const auto root = resolve_ots_root(app, ots_root);
  if (!root) {
    return fail(root.error());
  }
  // An absolute path, or one that would leave the folder, is refused here, before any file is
  // read.
  const auto path = resolve_inside_root(*root, template_path);
  if (!path) {
    return fail(path.error());
  }
  auto text = read_utf8_file(*path);
  if (!text) {
    return fail("Could not read template " + *path + ": " + text.error());
  }
  return FileContentResult{std::move(*text)};
}

result<FileContentResult> read_text_file(std::string_view path) {
  const std::string file(path);
  auto text = read_utf8_file(file);
  if (!text) {
    return fail("Could not read file " + file + ": " + text.error());
  }
  return FileContentResult{std::move(*text)};
}

result<FileWriteResult> write_text_file(std::string_view path, std::string_view content) {
  return replace_user_file(path, content, {"file", "text"});
}

result<FileWriteResult> keep_results(std::string_view return_path, std::string_view content) {
  if (return_path.empty()) {
    return fail("Return path is required.");
  }
  // For "/a/b.2025.txt" the results go to "/a/b.2025_out.txt": only the last extension gives way.
  return write_beside_return(return_path, "_out.txt", content, "results");
}

} // namespace quillix
