#include "platform/process.hpp"
#include "test_support.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ends_within;
using testing::pid_from_file;
using testing::scratch_folder;
using testing::write_file;

// Limits that no test below reaches unless it means to.
constexpr run_limits roomy{60s, 250ms, std::size_t{64} << 20};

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
  [[nodiscard]] tl::expected<process_output, std::string>
  run(const std::string& script, const run_limits& limits = roomy) const {
    write_file(work + "/input.txt", script);
    return run_process(program, "input.txt", work, limits);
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
  EXPECT_EQ(run_process(setup.program, "input.txt", setup.work, roomy).error(),
            "Permission denied (os error 13)");
  EXPECT_EQ(run_process(setup.scratch / "none", "input.txt", setup.work, roomy).error(),
            "No such file or directory (os error 2)");
  ::chmod(setup.program.c_str(), 0755);
  EXPECT_EQ(run_process(setup.program, "input.txt", setup.scratch / "no-work", roomy).error(),
            "No such file or directory (os error 2)");
}

TEST(process, a_relative_program_is_found_from_the_current_folder_never_along_path) {
  const solver_setup setup;
  write_file(setup.work + "/input.txt", "say-out ran\n");
  fs::create_directory(setup.scratch / "on-path");
  fs::rename(setup.program, setup.scratch / "on-path/solver");
  const testing::scoped_cwd in_scratch(setup.scratch.path());
  const auto ran = run_process("on-path/solver", "input.txt", setup.work, roomy);
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(ran->stdout_bytes, "ran\n");
  // A bare name is a file of the current folder, not a program looked up along PATH.
  const testing::scoped_env path("PATH", setup.scratch / "on-path");
  EXPECT_EQ(run_process("solver", "input.txt", setup.work, roomy).error(),
            "No such file or directory (os error 2)");
}

TEST(process, a_process_past_its_time_limit_is_ended_with_all_it_started) {
  const solver_setup setup;
  const auto ran = setup.run(
      "pid-file solver.pid\nleave-holder holder.pid\nsay-out started\nhang\n", {1s, 250ms, 1024});
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_TRUE(ran->timed_out);
  EXPECT_EQ(ran->status_code, std::nullopt);
  EXPECT_EQ(ran->stdout_bytes, "started\n");
  EXPECT_TRUE(ends_within(pid_from_file(setup.work + "/solver.pid"), 10s));
  EXPECT_TRUE(ends_within(pid_from_file(setup.work + "/holder.pid"), 10s));
}

TEST(process, pipes_held_by_a_process_left_behind_are_read_only_for_the_grace) {
  const solver_setup setup;
  const auto started = std::chrono::steady_clock::now();
  // The holder would keep both pipes open for a minute.
  const auto ran = setup.run("say-out before\nleave-holder holder.pid\nsay-err after\nexit 4\n");
  const auto waited = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_FALSE(ran->timed_out);
  EXPECT_EQ(ran->status_code, 4);
  EXPECT_EQ(ran->stdout_bytes, "before\n");
  EXPECT_EQ(ran->stderr_bytes, "after\n");
  EXPECT_LT(waited, 30s);
  EXPECT_TRUE(ends_within(pid_from_file(setup.work + "/holder.pid"), 10s));
}

TEST(process, output_past_the_cap_is_read_and_counted_but_not_kept) {
  const solver_setup setup;
  const std::size_t cap = 1024 * 1024;
  const auto ran = setup.run("flood 3\nsay-out end\n", {60s, 250ms, cap});
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(ran->status_code, 0);
  EXPECT_EQ(ran->stdout_bytes, std::string(cap, 'x'));
  EXPECT_EQ(ran->stdout_dropped, 2 * cap + 4);
  EXPECT_EQ(ran->stderr_bytes.size(), cap);
  EXPECT_EQ(ran->stderr_dropped, 2 * cap);
}

TEST(process, ending_this_program_ends_the_process) {
  const solver_setup setup;
  write_file(setup.work + "/input.txt", "pid-file solver.pid\nhang\n");
  const pid_t runner = ::fork();
  ASSERT_GE(runner, 0);
  if (runner == 0) {
    (void)run_process(setup.program, "input.txt", setup.work, roomy);
    ::_exit(0);
  }
  const std::string pid_file = setup.work + "/solver.pid";
  for (int i = 0; i < 2000 && (!fs::exists(pid_file) || fs::file_size(pid_file) == 0); ++i) {
    std::this_thread::sleep_for(10ms);
  }
  ::kill(runner, SIGKILL);
  ::waitpid(runner, nullptr, 0);
  EXPECT_TRUE(ends_within(pid_from_file(pid_file), 10s));
}

TEST(process, a_broken_pipe_fails_a_write_here_but_stays_fatal_in_the_process) {
  const solver_setup setup;
  write_file(setup.work + "/input.txt", "sigpipe\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ignore_broken_pipes();
    std::array<int, 2> ends{};
    if (::pipe(ends.data()) != 0) {
      ::_exit(3);
    }
    ::close(ends[0]);
    if (::write(ends[1], "x", 1) != -1 || errno != EPIPE) {
      ::_exit(1);
    }
    const auto ran = run_process(setup.program, "input.txt", setup.work, roomy);
    ::_exit(ran && ran->stdout_bytes == "sigpipe default\n" ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace quillix
