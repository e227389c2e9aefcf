#pragma once

#include <string>
#include <vector>

namespace quillix {

// Where a save must rewrite a file in place (POSIX systems, where the replacement cannot be made
// beside it), it first keeps a copy of the old content in this folder of the program's data
// folder, and removes it once the new content is on the disk.
inline constexpr const char* in_place_saves_folder = "in-place-saves";

// Puts back the old content of every file whose rewrite in place did not finish (the program was
// ended during it) and that is still the same file, then forgets the copy; a copy that a save in
// progress holds is left alone. One line for each file put back or that could not be, for the
// user to read; none on Windows, where a save never rewrites in place.
std::vector<std::string> restore_interrupted_saves();

} // namespace quillix
