#include "commands/commands.hpp"
#include "ots/path_text.hpp"
#include "platform/file_info.hpp"
#include "text/utf8.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace quillix {

result<FolderListResult> list_folder(std::string_view path) {
  const std::string folder(path);
  if (folder.empty()) {
    return fail("Folder path is required.");
  }
  // A relative path would be read from this program's current folder, which the page knows
  // nothing of.
  if (!is_absolute_path(folder, current_platform)) {
    return fail("Could not list folder " + folder + ": it is not an absolute path.");
  }
  auto files = folder_files(folder);
  if (!files) {
    return fail("Could not list folder " + folder + ": " + files.error());
  }
  FolderListResult listing;
  for (folder_file& file : *files) {
    // A hidden file is none of the return's forms; a name that is not UTF-8 could not be named
    // back by the page, whose paths are UTF-8 texts.
    if (file.name.starts_with('.') || !is_valid_utf8(file.name)) {
      continue;
    }
    listing.entries.push_back({std::move(file.name), milliseconds_since_epoch(file.modified),
                               nanoseconds_since_epoch_text(file.modified), file.size});
  }
  // std::string compares its characters as unsigned bytes.
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return listing;
}

} // namespace quillix
