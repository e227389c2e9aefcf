#include "process_test.hpp"

#include "platform/run_cancel.hpp"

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
using testing::inside;
using testing::pid_from_file;
using testing::program_file;
using testing::roomy;
using testing::scratch_folder;
using testing::solver_setup;
using testing::write_file;

// Whether the process `pid` is gone from the system within `patience`, not even left as a zombie
// that nobody reaps.
bool gone_within(int pid, std::chrono::milliseconds patience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  while (fs::exists("/proc/" + std::to_string(pid))) {
    if (std::chrono::steady_clock::now() >= give_up) {
      return false;
    }
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

TEST(process, what_a_cancelled_run_started_is_reaped_not_left_a_zombie) {
  const solver_setup setup;
  const std::string started = inside(setup.work, "holder.pid");
  std::thread canceller([&] {
    const auto until = std::chrono::steady_clock::now() + 30s;
    std::error_code unread;
    while ((fs::file_size(started, unread) == 0 || unread) &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(10ms);
    }
    cancel_runs();
  });
  const auto ran = setup.run("leave-holder holder.pid\nhang\n");
  canceller.join();
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_TRUE(ran->cancelled);
  // Ended with its group while its parent went too, it hung on this program, which reaps it.
  EXPECT_TRUE(gone_within(pid_from_file(started), 10s));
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
  // Descriptor 2 is the control: it shows that the script command can also report an open one.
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
  // The mode is restored first, so the missing work folder is the one cause left.
  EXPECT_EQ(run_process(setup.program, "input.txt", setup.scratch / "no-work", roomy).error(),
            "No such file or directory (os error 2)");
}

TEST(process, a_broken_pipe_fails_a_write_here_but_stays_fatal_in_the_process) {
  const solver_setup setup;
  write_file(setup.work + "/input.txt", "sigpipe\n");
  // How SIGPIPE is handled belongs to the whole process, so the test changes it in a fork and
  // leaves the test program alone. The exit code tells the step that failed: 3 no pipe, 1 the
  // write, 2 the solver.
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
    // An ignored signal stays ignored across exec, so the default must be put back for the solver.
    const auto ran = run_process(setup.program, "input.txt", setup.work, roomy);
    ::_exit(ran && ran->stdout_bytes == "sigpipe default\n" ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A write that raised SIGPIPE would end the fork by that signal and fail here.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// True when no process `pid` is left, not even a zombie waiting to be reaped.
bool gone(int pid) {
  return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A daemon's double fork and setsid leave the run's process group and session: the run still
// ends what it started, and reaps it, before it answers.
TEST(process, what_a_run_started_ends_with_it_even_in_a_session_of_its_own) {
  const solver_setup setup;
  for (const std::string ending : {"exit 0\n", "exit 3\n", "kill\n", "hang\n"}) {
    const auto ran = setup.run("escape escaped.pid\nsay-out started\n" + ending, {2s, 250ms, 1024});
    ASSERT_TRUE(ran) << ran.error();
    EXPECT_EQ(ran->stdout_bytes, "started\n") << ending;
    const int escaped = pid_from_file(inside(setup.work, "escaped.pid"));
    EXPECT_TRUE(gone(escaped)) << ending << ": process " << escaped << " is left";
  }
}

TEST(process, ending_this_program_ends_what_left_the_runs_session) {
  const solver_setup setup;
  const auto [solver, work] =
      testing::end_harness_during_run(setup, "escape escaped.pid\npid-file solver.pid\nhang\n");
  ASSERT_GT(solver, 0) << "the solver did not start";
  const int escaped = pid_from_file(inside(work, "escaped.pid"));
  ASSERT_GT(escaped, 0) << "the solver started nothing";
  EXPECT_TRUE(ends_within(escaped, 10s));
}

} // namespace
} // namespace quillix
