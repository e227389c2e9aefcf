#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
  int status = -1;
  std::string output;
};

// Runs the program with `environment` prefixed (an `env` argument list) and its standard error
// captured; standard output is kept apart to show that nothing goes there.
ProgramRun run_program(const std::string& environment, const std::string& arguments) {
  const std::string command =
      "env " + environment + " '" + QUILLIX_PROGRAM + "' " + arguments + " 2>&1 >/dev/null";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  std::array<char, 4096> buffer{};
  std::size_t read = 0;
  while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    run.output.append(buffer.data(), read);
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(startup, without_a_display_the_program_fails_with_the_fatal_message) {
  for (const std::string arguments : {"", "--ignored argument"}) {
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

} // namespace
