#include "commands/beside_return.hpp"

#include "platform/files.hpp"

#include <optional>
#include <string>

namespace quillix {
namespace {

// Where a file of the return at `path` goes: beside it, named by its name up to the last dot
// followed by `suffix`, as the release's own tools name them and the page shows them. Both
// slashes and backslashes end a folder here, as on the page.
std::optional<std::string> path_beside(const std::string& path, std::string_view suffix) {
  const std::size_t cut = path.find_last_of("/\\");
  const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
  const std::string_view name = std::string_view(path).substr(start);
  if (name.empty()) {
    return std::nullopt;
  }
  const std::size_t dot = name.rfind('.');
  const std::string_view stem =
      dot != std::string_view::npos && dot > 0 ? name.substr(0, dot) : name;
  return path.substr(0, start) + std::string(stem) + std::string(suffix);
}

} // namespace

result<FileWriteResult> write_beside_return(std::string_view return_path, std::string_view suffix,
                                            std::string_view bytes, std::string_view what) {
  const std::string path(return_path);
  const auto target = path_beside(path, suffix);
  if (!target) {
    return fail("Return path must name a file.");
  }
  std::string sentence(what);
  if (!sentence.empty() && sentence.front() >= 'a' && sentence.front() <= 'z') {
    sentence.front() = static_cast<char>(sentence.front() - 'a' + 'A');
  }
  // Written through a link, the file would land wherever it points, another user's file or the
  // return itself.
  if (is_symbolic_link(*target)) {
    return fail(sentence + " were not kept: " + *target + " is a symbolic link.");
  }
  if (same_file(path, *target)) {
    return fail(sentence + " were not kept: " + *target + " is the return itself.");
  }
  if (const auto mode = permission_bits(path); !mode) {
    return fail("Could not read return " + path + ": " + mode.error());
  }
  if (const auto written = write_new_file(*target, bytes, path); !written) {
    if (written.error().starts_with(folder_not_flushed_text)) {
      return fail(sentence + " are in place in " + *target +
                  ", but they may not be on disk yet: " + written.error() + ".");
    }
    return fail("Could not keep " + std::string(what) + " " + *target + ": " + written.error());
  }
  return FileWriteResult{*target};
}

} // namespace quillix
