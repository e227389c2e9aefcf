#pragma once

// This program's own folders for what it keeps for this user (POSIX systems only: on Windows the
// user's local application data folder is the user's alone already).

#include "platform/files.hpp"

#include <string>
#include <tl/expected.hpp>

namespace quillix {

// Makes the folder `path`, with any missing parents, for this user alone (mode 0700), or makes an
// existing folder of this user's so. A link, a file or another user's folder there is refused with
// the reason as the error text.
file_result make_private_folder(const std::string& path);

// This program's data folder, "quillix" in $XDG_DATA_HOME (when it names a whole path) or in
// ~/.local/share, made private as make_private_folder does.
tl::expected<std::string, std::string> private_data_folder();

} // namespace quillix
