/*
 * Saves a user's file through replace_file_bytes and turns its error into a message that tells
 * whether the new content is in place.
 */
#include "commands/replace_user_file.hpp"

#include "platform/files.hpp"

#include <string>

namespace quillix {

result<FileWriteResult> replace_user_file(std::string_view path, std::string_view bytes,
                                          const user_file_kind& kind) {
  const std::string file(path);
  if (const auto written = replace_file_bytes(file, bytes); !written) {
    // This error comes after the replacement, so saying "Could not write" would be wrong. Only its
    // start is compared, as details may follow.
    if (written.error().starts_with(folder_not_flushed_text)) {
      return fail("The " + std::string(kind.content_noun) + " is in place in " + file +
                  ", but it may not be on disk yet: " + written.error() + ".");
    }
    return fail("Could not write " + std::string(kind.file_noun) + " " + file + ": " +
                written.error());
  }
  return FileWriteResult{file};
}

} // namespace quillix
