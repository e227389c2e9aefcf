#pragma once

#include <string>

namespace quillix {

// The user's temporary folder.
std::string temp_dir();

} // namespace quillix
