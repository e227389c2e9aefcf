/*
 * Turns the program's arguments into one CommandLine value and supplies the help and version
 * texts. The parser walks the arguments once, gathering the file and the automation flag in a
 * RunWindow, and returns a different alternative as soon as one argument settles the outcome.
 * Nothing is printed or opened here: that is left to whoever receives the value.
 */
#include "command_line.hpp"

#ifndef QUILLIX_VERSION
#error "QUILLIX_VERSION must give the program's version"
#endif

namespace quillix {
namespace {

UsageError usage_error(const std::string& problem) {
  return {"quillix: " + problem + "\nTry 'quillix --help' for more information."};
}

} // namespace

// Order matters: "--bad --help" is a usage error, while "--help --bad" shows the help. No
// arguments give a RunWindow without a file.
CommandLine parse_command_line(std::span<const std::string_view> args, bool automation_build) {
  RunWindow run;
  bool options_ended = false;
  for (const std::string_view arg : args) {
    // A lone "-" is a name, as in most tools; anything longer that starts with "-" is an option.
    const bool is_option = !options_ended && arg.size() > 1 && arg.front() == '-';
    if (!is_option) {
      if (arg.empty()) {
        return usage_error("the file name is empty");
      }
      if (run.file) {
        return usage_error("more than one file given; Quillix opens one file at a time");
      }
      run.file = std::string(arg);
    } else if (arg == "--") {
      // Later arguments are all names, so "-- -x.txt" opens "-x.txt", and a second "--" counts as
      // a file.
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      return ShowHelp{};
    } else if (arg == "--version" || arg == "-V") {
      return ShowVersion{};
    } else if (automation_build && arg == "--automation") {
      run.automation = true;
    } else {
      return usage_error("unknown option '" + std::string(arg) + "'");
    }
  }
  return run;
}

std::string help_text() {
  return "Usage: quillix [OPTION]... [FILE | FOLDER]\n"
         "Desktop tax form editor for OpenTaxSolver 2025 templates.\n"
         "\n"
         "Opens the Quillix window on the OpenTaxSolver 2025 forms and solvers that ship with\n"
         "it. With a FILE, the window opens that return as its document. With a FOLDER, the\n"
         "window opens it as the return of one tax year: every form's file in it.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n";
}

std::string version_text() {
  return std::string("quillix ") + QUILLIX_VERSION + "\n";
}

} // namespace quillix
