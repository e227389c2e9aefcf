#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quillix {

// Print the usage text and exit successfully.
struct ShowHelp {};

// Print the program name and version and exit successfully.
struct ShowVersion {};

// Open the window. `file` is the one file or folder named on the command line, if any: the page
// tells which it is.
struct RunWindow {
  std::optional<std::string> file;
  bool automation = false; // driven by WebDriver (test builds only)
};

// The arguments cannot be used: print `message` and exit with status 2.
struct UsageError {
  std::string message;
};

using CommandLine = std::variant<ShowHelp, ShowVersion, RunWindow, UsageError>;

// Decides what the program does from its arguments (without the program's own name). Options are
// read in order and the first of --help and --version decides; "--" ends the options.
// `--automation` is an option only in test builds (`automation_build`).
CommandLine parse_command_line(std::span<const std::string_view> args, bool automation_build);

// The text that --help prints.
std::string help_text();

// The line that --version prints: "quillix" and the version.
std::string version_text();

} // namespace quillix
