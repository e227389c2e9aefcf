#include "command_line.hpp"
#include "lib.hpp"

#ifdef QUILLIX_AUTOMATION
#include "shell/shell.hpp"
#endif

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

#ifdef QUILLIX_AUTOMATION
constexpr bool automation_build = true;
#else
constexpr bool automation_build = false;
#endif

template <class... Visitors> struct overloaded : Visitors... { using Visitors::operator()...; };

// Writes `text` to standard output; the exit status is 1 when it could not be written.
int print(const std::string& text) {
  return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return std::visit(overloaded{
                        [](const quillix::ShowHelp&) { return print(quillix::help_text()); },
                        [](const quillix::ShowVersion&) { return print(quillix::version_text()); },
                        [](const quillix::UsageError& error) {
                          std::fprintf(stderr, "%s\n", error.message.c_str());
                          return 2;
                        },
                        [](const quillix::RunWindow& run) -> int {
  // The file is not opened yet; the window starts as it always does.
#ifdef QUILLIX_AUTOMATION
                          if (run.automation) {
                            quillix::shell::request_automation();
                          }
#else
                           static_cast<void>(run);
#endif
                          quillix::run_application();
                        },
                    },
                    quillix::parse_command_line(args, automation_build));
}
