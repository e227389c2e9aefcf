#pragma once

#include "result.hpp"

#include <string_view>

namespace quillix {

// How a file of the user's is named in the messages of its save: "Could not write <file_noun>
// <path>: ..." and "The <content_noun> is in place in <path>, but ...".
struct user_file_kind {
  std::string_view file_noun;
  std::string_view content_noun;
};

// Replaces the content of the user's file at `path` with `bytes` through replace_file_bytes
// (the old content survives a failure), and words a failure for the user.
result<FileWriteResult> replace_user_file(std::string_view path, std::string_view bytes,
                                          const user_file_kind& kind);

} // namespace quillix
