/*
 * Runs the built program as a child process through the shell and compares its exit status and
 * output text with what is expected. Each test goes through run_program, which builds the command
 * line, drains the pipe and then collects the status. Most runs unset both display variables, so
 * they do not depend on the desktop the tests are started from.
 */
#include "command_line.hpp"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <utility>

namespace {

struct ProgramRun {
  // Stays -1 when the pipe cannot be opened or the child did not exit normally, so it cannot be
  // mistaken for an exit code.
  int status = -1;
  std::string output;
};

enum class Captured { standard_error, standard_output };

// Runs the program with `environment` prefixed (an `env` argument list) and one of its output
// streams captured; the other is dropped, so a test sees which stream a text went to.
ProgramRun run_program(const std::string& environment, const std::string& arguments,
                       Captured captured = Captured::standard_error) {
  // The order of the redirections matters: `2>&1` first points standard error at the pipe, then
  // standard output alone is dropped. Reversed, both would be lost. `arguments` is not quoted, so
  // the shell splits it into words.
  const std::string command =
      "env " + environment + " '" + QUILLIX_PROGRAM + "' " + arguments +
      (captured == Captured::standard_error ? " 2>&1 >/dev/null" : " 2>/dev/null");
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  std::array<char, 4096> buffer{};
  std::size_t read = 0;
  // Reading to the end comes before pclose, as a child with more output than the pipe holds would
  // otherwise block or be cut off.
  while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    run.output.append(buffer.data(), read);
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(startup, without_a_display_the_program_fails_with_the_fatal_message) {
  // A file argument is accepted, though not opened yet.
  for (const std::string arguments : {"", "return.txt"}) {
    const ProgramRun run = run_program("-u DISPLAY -u WAYLAND_DISPLAY", arguments);
    EXPECT_NE(run.status, 0) << arguments;
    EXPECT_EQ(run.output, "error while running Quillix: cannot open a display: none is set\n")
        << arguments;
  }
}

TEST(startup, an_unreachable_display_is_named_in_the_fatal_message) {
  const ProgramRun run = run_program("-u WAYLAND_DISPLAY DISPLAY=:31999", "");
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.output, "error while running Quillix: cannot open display :31999\n");
}

TEST(startup, help_and_version_go_to_standard_output_and_need_no_display) {
  const std::pair<std::string, std::string> cases[] = {
      {"--help", quillix::help_text()},
      {"--version", quillix::version_text()},
  };
  for (const auto& [arguments, text] : cases) {
    const ProgramRun out =
        run_program("-u DISPLAY -u WAYLAND_DISPLAY", arguments, Captured::standard_output);
    EXPECT_EQ(out.status, 0) << arguments;
    EXPECT_EQ(out.output, text) << arguments;
    // The default capture is standard error, so this second run shows that nothing is written
    // there.
    EXPECT_EQ(run_program("-u DISPLAY -u WAYLAND_DISPLAY", arguments).output, "") << arguments;
  }
}

TEST(startup, an_unknown_option_exits_2_with_its_message_before_any_window) {
  const ProgramRun run = run_program("-u DISPLAY -u WAYLAND_DISPLAY", "--bogus");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "quillix: unknown option '--bogus'\nTry 'quillix --help' for more "
                        "information.\n");
  EXPECT_EQ(run_program("", "--bogus", Captured::standard_output).output, "");
}

} // namespace
