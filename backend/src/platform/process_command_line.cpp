#include "platform/process_command_line.hpp"

namespace quillix {
namespace {

// The argument as the splitting rules read it back: unquoted when it holds nothing they treat
// specially; otherwise in quotes, where a quote is escaped with a backslash and backslashes are
// doubled only where a quote follows them.
std::string quoted_argument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(argument);
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted += c;
  }
  // Before the closing quote every backslash is doubled.
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

} // namespace

std::string windows_command_line(std::string_view program, std::string_view argument) {
  return "\"" + std::string(program) + "\" " + quoted_argument(argument);
}

std::string windows_command_line(std::string_view program,
                                 const std::vector<std::string>& arguments) {
  std::string line = "\"" + std::string(program) + "\"";
  for (const std::string& argument : arguments) {
    line += ' ';
    line += quoted_argument(argument);
  }
  return line;
}

} // namespace quillix
