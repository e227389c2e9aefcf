/*
 * Splits the process's own wide command line and converts the pieces to UTF-8.
 */
#include "platform/program_arguments.hpp"

#include "platform/handle.windows.hpp"

#include <shellapi.h>

namespace quillix {

std::vector<std::string> program_arguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  // Index 0 is the program's name; a failed split gives an empty list.
  for (int i = 1; wide != nullptr && i < count; ++i) {
    arguments.push_back(windows::to_utf8(wide[i]));
  }
  ::LocalFree(wide);
  return arguments;
}

} // namespace quillix
