#include "commands/commands.hpp"
#include "ots/ots_root.hpp"
#include "platform/files.hpp"
#include "text/utf8.hpp"

#include <optional>
#include <string>

namespace quillix {
namespace {

// The whole file as UTF-8 text, or the system error text.
tl::expected<std::string, std::string> read_utf8_file(const std::string& path) {
  auto bytes = read_file_bytes(path);
  if (bytes && !is_valid_utf8(*bytes)) {
    return tl::unexpected(std::string(invalid_utf8_text));
  }
  return bytes;
}

// Where the results of the return at `path` are kept: beside it, named by its name up to the last
// dot followed by "_out.txt", as the release's own tools name them and the page shows them. Both
// slashes and backslashes end a folder here, as on the page.
std::optional<std::string> results_path_for(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
  const std::string_view name = std::string_view(path).substr(start);
  if (name.empty()) {
    return std::nullopt;
  }
  const std::size_t dot = name.rfind('.');
  const std::string_view stem =
      dot != std::string_view::npos && dot > 0 ? name.substr(0, dot) : name;
  return path.substr(0, start) + std::string(stem) + "_out.txt";
}

} // namespace

result<FileContentResult> read_template(const AppHandle& app, std::string_view ots_root,
                                        std::string_view template_path) {
  const auto root = resolve_ots_root(app, ots_root);
  if (!root) {
    return fail(root.error());
  }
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
  const std::string file(path);
  if (const auto written = replace_file_bytes(file, content); !written) {
    return fail("Could not write file " + file + ": " + written.error());
  }
  return FileWriteResult{file};
}

result<FileWriteResult> keep_results(std::string_view return_path, std::string_view content) {
  const std::string path(return_path);
  if (path.empty()) {
    return fail("Return path is required.");
  }
  const auto results = results_path_for(path);
  if (!results) {
    return fail("Return path must name a file.");
  }
  // Written through a link, the results would land wherever it points, another user's file or
  // the return itself.
  if (is_symbolic_link(*results)) {
    return fail("Results were not kept: " + *results + " is a symbolic link.");
  }
  if (same_file(path, *results)) {
    return fail("Results were not kept: " + *results + " is the return itself.");
  }
  // The results say as much as the return: whom the return is hidden from, they are too.
  const auto mode = permission_bits(path);
  if (!mode) {
    return fail("Could not read return " + path + ": " + mode.error());
  }
  if (const auto written = write_new_file(*results, content, *mode); !written) {
    return fail("Could not keep results " + *results + ": " + written.error());
  }
  return FileWriteResult{*results};
}

} // namespace quillix
