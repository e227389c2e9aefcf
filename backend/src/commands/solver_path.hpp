#pragma once

#include "result.hpp"

#include <string>
#include <string_view>

namespace quillix {

// Where a solver program is looked for inside the resolved folder `root`: "bin/<os>/<program>"
// if it exists, otherwise "bin/<program>", whether or not that exists. A name that holds a NUL or
// would leave the folder is refused.
result<std::string> solver_path(const std::string& root, std::string_view solver_name);

} // namespace quillix
