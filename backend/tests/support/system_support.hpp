#pragma once

// What the shared test support needs from each system; test_support.posix.cpp and
// test_support.windows.cpp define it.

#include <string>

namespace quillix::testing::system {

// Makes a new, empty folder in the temporary folder and gives its path.
std::string make_scratch_folder();

// Lets everything below `folder` be removed again, whatever a test changed.
void allow_removal(const std::string& folder);

// Gives the file at `path` these permission bits, where the system has them.
void set_mode(const std::string& path, unsigned mode);

} // namespace quillix::testing::system
