#include "command_line.hpp"
#include "lib.hpp"

#ifdef QUILLIX_AUTOMATION
#include "shell/shell.hpp"
#endif

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace {

#ifdef QUILLIX_AUTOMATION
constexpr bool automation_build = true;
#else
constexpr bool automation_build = false;
#endif

// Writes `text` to standard output; the exit status is 1 when it could not be written.
int print(const std::string& text) {
  return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const quillix::CommandLine decision = quillix::parse_command_line(args, automation_build);
  if (std::holds_alternative<quillix::ShowHelp>(decision)) {
    return print(quillix::help_text());
  }
  if (std::holds_alternative<quillix::ShowVersion>(decision)) {
    return print(quillix::version_text());
  }
  if (const auto* error = std::get_if<quillix::UsageError>(&decision)) {
    std::fprintf(stderr, "%s\n", error->message.c_str());
    return 2;
  }
  const auto& run = std::get<quillix::RunWindow>(decision);
#ifdef QUILLIX_AUTOMATION
  if (run.automation) {
    quillix::shell::request_automation();
  }
#endif
  // The page takes only whole paths: a file named from a shell is found from its folder.
  std::optional<std::string> file;
  if (run.file) {
    std::error_code error;
    const auto whole = std::filesystem::absolute(*run.file, error);
    file = error ? *run.file : whole.string();
  }
  quillix::run_application(std::move(file));
}
