#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillix {

// The command line that starts `program` with the one argument `argument` on Windows, where a
// program receives one text and splits it itself. The program path is quoted whole (Windows file
// names cannot hold a quote); the argument is quoted so that the splitting rules of the C runtime
// and CommandLineToArgvW give it back exactly.
std::string windows_command_line(std::string_view program, std::string_view argument);

// The same with the arguments `arguments`, each quoted on its own, one blank between them.
std::string windows_command_line(std::string_view program,
                                 const std::vector<std::string>& arguments);

} // namespace quillix
