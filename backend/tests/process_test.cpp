#include "platform/process.hpp"
#include "test_support.hpp"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::scratch_folder;
using testing::write_file;

// A scratch folder with the scripted solver installed as "solver" and a work folder "work".
struct solver_setup {
  scratch_folder scratch;
  std::string program = scratch / "solver";
  std::string work = scratch / "work";
  solver_setup() {
    testing::install_helper("scripted_solver", program);
    fs::create_directory(work);
  }
  // Runs the solver on an input file holding `script`.
  [[nodiscard]] tl::expected<process_output, std::string> run(const std::string& script) const {
    write_file(work + "/input.txt", script);
    return run_process(program, "input.txt", work);
  }
};

TEST(process, runs_with_one_argument_in_the_working_folder) {
  const solver_setup setup;
  const auto ran = setup.run("report\nsay-err warning\nexit 3\n");
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(ran->status_code, 3);
  EXPECT_EQ(ran->stdout_bytes, "argc=2\narg=input.txt\ncwd=" + setup.work + "\n");
  EXPECT_EQ(ran->stderr_bytes, "warning\n");
}

TEST(process, standard_input_is_empty) {
  const solver_setup setup;
  const auto ran = setup.run("read-stdin\n");
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(ran->stdout_bytes, "stdin bytes 0\n");
  EXPECT_EQ(ran->status_code, 0);
}

TEST(process, both_outputs_are_drained_while_the_child_writes_megabytes) {
  const solver_setup setup;
  const auto ran = setup.run("flood 6\nsay-out end\n");
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(ran->stdout_bytes.size(), 6U * 1024 * 1024 + 4);
  EXPECT_EQ(ran->stderr_bytes.size(), 6U * 1024 * 1024);
  EXPECT_EQ(ran->stdout_bytes.substr(ran->stdout_bytes.size() - 4), "end\n");
}

TEST(process, a_signal_leaves_no_exit_code) {
  const solver_setup setup;
  const auto ran = setup.run("say-out before\nkill\n");
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(ran->status_code, std::nullopt);
  EXPECT_EQ(ran->stdout_bytes, "before\n");
}

TEST(process, descriptors_of_the_parent_are_not_inherited) {
  const solver_setup setup;
  // Opened without close-on-exec, as a careless library might; numbered high so that the
  // child's own files cannot take the same number.
  const int opened = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(opened, 0);
  const int leaked = ::fcntl(opened, F_DUPFD, 100);
  ::close(opened);
  ASSERT_GE(leaked, 100);
  const auto ran = setup.run("fd-open " + std::to_string(leaked) + "\nfd-open 2\n");
  ::close(leaked);
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(ran->stdout_bytes, "fd " + std::to_string(leaked) + " closed\nfd 2 open\n");
}

TEST(process, start_failures_carry_the_system_text) {
  const solver_setup setup;
  write_file(setup.work + "/input.txt", "exit 0\n");
  ::chmod(setup.program.c_str(), 0644);
  EXPECT_EQ(run_process(setup.program, "input.txt", setup.work).error(),
            "Permission denied (os error 13)");
  EXPECT_EQ(run_process(setup.scratch / "none", "input.txt", setup.work).error(),
            "No such file or directory (os error 2)");
  ::chmod(setup.program.c_str(), 0755);
  EXPECT_EQ(run_process(setup.program, "input.txt", setup.scratch / "no-work").error(),
            "No such file or directory (os error 2)");
}

TEST(process, a_relative_program_is_found_from_the_current_folder_never_along_path) {
  const solver_setup setup;
  write_file(setup.work + "/input.txt", "say-out ran\n");
  fs::create_directory(setup.scratch / "on-path");
  fs::rename(setup.program, setup.scratch / "on-path/solver");
  const testing::scoped_cwd in_scratch(setup.scratch.path());
  const auto ran = run_process("on-path/solver", "input.txt", setup.work);
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(ran->stdout_bytes, "ran\n");
  // A bare name is a file of the current folder, not a program looked up along PATH.
  const testing::scoped_env path("PATH", setup.scratch / "on-path");
  EXPECT_EQ(run_process("solver", "input.txt", setup.work).error(),
            "No such file or directory (os error 2)");
}

} // namespace
} // namespace quillix
