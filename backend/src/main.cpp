#include "command_line.hpp"
#include "lib.hpp"
#include "platform/program_arguments.hpp"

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
  const std::vector<std::string> arguments = quillix::program_arguments(argc, argv);
  const std::vector<std::string_view> args(arguments.begin(), arguments.end());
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
  // The page takes only whole paths: a file named from a shell is found from its folder. The
  // name is UTF-8 on every system, so it goes through the paths' UTF-8 forms.
  std::optional<std::string> file;
  if (run.file) {
    std::error_code error;
    const auto whole = std::filesystem::absolute(
        std::filesystem::path(std::u8string(run.file->begin(), run.file->end())), error);
    const std::u8string text = whole.u8string();
    file = error ? *run.file : std::string(text.begin(), text.end());
  }
  quillix::run_application(std::move(file));
}
