#pragma once

#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace quillix {

// Failures carry the system error text.
using file_result = tl::expected<void, std::string>;

// The system's text when it accepts a write but writes no byte.
inline constexpr std::string_view short_write_text = "failed to write whole buffer";

// True when the system reports attributes for `path`, following links.
bool path_exists(const std::string& path);

// All bytes of the file at `path`.
tl::expected<std::string, std::string> read_file_bytes(const std::string& path);

// Creates or truncates the file at `path` and writes `bytes` into it.
file_result write_file_bytes(const std::string& path, std::string_view bytes);

// Replaces the content of the file at `path` (or of the final target of a link there) with
// `bytes` through a temporary file beside it, so that a failure leaves the old content whole.
// Keeps the file's permission bits; a new file gets 0666 less the umask.
file_result replace_file_bytes(const std::string& path, std::string_view bytes);

// Removes the file at `path`; a missing file is fine.
file_result remove_file_if_present(const std::string& path);

// Creates the folder `path` for this user alone, with any missing parents. An existing folder
// is accepted only if it is a real folder of this user that no one else can write to; otherwise
// the error says why.
file_result create_private_directory(const std::string& path);

} // namespace quillix
