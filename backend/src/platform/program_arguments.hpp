#pragma once

#include <string>
#include <vector>

namespace quillix {

// The program's arguments as UTF-8, without the program's own name. Windows hands narrow
// arguments over in the system's code page, so there they come from the wide command line.
[[nodiscard]] std::vector<std::string> program_arguments(int argc, char** argv);

} // namespace quillix
