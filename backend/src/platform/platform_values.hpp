#pragma once

#include <string_view>

namespace quillix {

// The few facts about an operating system that path texts and solver places depend on.
struct platform_values {
  std::string_view os_name;        // folder below "bin" that holds this system's solvers
  std::string_view program_suffix; // appended to a solver name to name its program file
  char separator;                  // inserted when joining path texts
};

inline constexpr platform_values windows_values{"windows", ".exe", '\\'};
inline constexpr platform_values linux_values{"linux", "", '/'};

#ifdef _WIN32
inline constexpr const platform_values& current_platform = windows_values;
#else
inline constexpr const platform_values& current_platform = linux_values;
#endif

} // namespace quillix
