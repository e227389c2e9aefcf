#pragma once

#include <string>
#include <tl/expected.hpp>

namespace quillix {

// Where this user's recovery drafts of unsaved returns are kept, in the program's private data
// folder: "quillix/recovery" in $XDG_DATA_HOME (else ~/.local/share) on POSIX systems,
// "Quillix\recovery" in the local application data folder on Windows. The folder itself may not
// exist yet. Fails only when the system names no such place.
tl::expected<std::string, std::string> recovery_folder_path();

} // namespace quillix
