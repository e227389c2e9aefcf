/*
 * Runs the scripted solver through run_process and checks the whole answer: exit code, both
 * outputs, the bytes dropped, and whether the run timed out or was cancelled. The script is the
 * solver's input file, which solver_setup writes into the work folder before it starts the run.
 * Scripts that start further processes leave pid files there, and the tests use those to see that
 * nothing outlives the run. Such ends are waited for with a time allowance instead of being
 * checked once.
 */
#include "process_test.hpp"

#include "platform/run_cancel.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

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

TEST(process, runs_with_one_argument_in_the_working_folder) {
  const solver_setup setup;
  const auto ran = setup.run("report\nsay-err warning\nexit 3\n");
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(ran->status_code, 3);
  // The count of 2 is the program's own name and the one argument.
  EXPECT_EQ(ran->stdout_bytes, "argc=2\narg=input.txt\ncwd=" + setup.work + "\n");
  EXPECT_EQ(ran->stderr_bytes, "warning\n");
}

TEST(process, the_argument_arrives_exactly_as_given) {
  const solver_setup setup;
  // A space, bytes outside ASCII and shell characters would each change if a shell or a careless
  // quoting stood between. The letter e is written \x65 because a plain e after \x9F would be read
  // as one more hex digit.
  for (const std::string name :
       {"my return.txt", "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC.txt", "a'b$c;d.txt"}) {
    // The script is stored under the tested name, so the solver can open it only if the name
    // arrives whole.
    write_file(inside(setup.work, name), "report\n");
    const auto ran = run_process(setup.program, name, setup.work, roomy);
    ASSERT_TRUE(ran) << ran.error();
    EXPECT_EQ(ran->stdout_bytes, "argc=2\narg=" + name + "\ncwd=" + setup.work + "\n");
  }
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
  // A pipe holds far less than 6 MiB. A runner that read one output to its end before the other
  // would leave the child blocked on the full pipe.
  const auto ran = setup.run("flood 6\nsay-out end\n");
  ASSERT_TRUE(ran) << ran.error();
  // The 4 extra bytes are "end\n", which goes to standard output alone.
  EXPECT_EQ(ran->stdout_bytes.size(), 6U * 1024 * 1024 + 4);
  EXPECT_EQ(ran->stderr_bytes.size(), 6U * 1024 * 1024);
  EXPECT_EQ(ran->stdout_bytes.substr(ran->stdout_bytes.size() - 4), "end\n");
}

TEST(process, a_relative_program_is_found_from_the_current_folder_never_along_path) {
  const solver_setup setup;
  write_file(inside(setup.work, "input.txt"), "say-out ran\n");
  fs::create_directory(testing::fs_path(setup.scratch / "on-path"));
  // Moves the solver away, so that it can be found only in the on-path folder.
  fs::rename(testing::fs_path(setup.program),
             testing::fs_path(setup.scratch / ("on-path/" + program_file("solver"))));
  // The relative program counts from this folder, though the process itself runs in the work
  // folder.
  const testing::scoped_cwd in_scratch(setup.scratch.path());
  const auto ran = run_process(testing::native("on-path/" + program_file("solver")), "input.txt",
                               setup.work, roomy);
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(ran->stdout_bytes, "ran\n");
  // A bare name is a file of the current folder, not a program looked up along PATH.
  const testing::scoped_env path("PATH", setup.scratch / "on-path");
  // PATH does lead to a solver here, so the missing-file error shows that it was not searched.
  EXPECT_EQ(run_process(program_file("solver"), "input.txt", setup.work, roomy).error(),
            testing::os_error(testing::codes.missing_file));
}

TEST(process, a_process_past_its_time_limit_is_ended_with_all_it_started) {
  const solver_setup setup;
  // Time enough for the solver to start its holder first, even under Wine on a busy machine.
  const auto ran = setup.run(
      "pid-file solver.pid\nleave-holder holder.pid\nsay-out started\nhang\n", {5s, 250ms, 1024});
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_TRUE(ran->timed_out);
  // The process was ended by force, so there is no exit code to report.
  EXPECT_EQ(ran->status_code, std::nullopt);
  EXPECT_EQ(ran->stdout_bytes, "started\n");
  EXPECT_TRUE(ends_within(pid_from_file(inside(setup.work, "solver.pid")), 10s));
  EXPECT_TRUE(ends_within(pid_from_file(inside(setup.work, "holder.pid")), 10s));
}

TEST(process, a_cancelled_run_ends_at_once_with_all_it_started) {
  const solver_setup setup;
  const std::string started = inside(setup.work, "holder.pid");
  // Cancels once the solver has started its holder, from another thread, as the window does.
  std::thread canceller([&] {
    const auto until = std::chrono::steady_clock::now() + 30s;
    // Asks for a size above zero, since the pid file may exist for a moment before the pid is in
    // it.
    const auto written = [&] {
      std::error_code unread;
      const auto size = fs::file_size(testing::fs_path(started), unread);
      return !unread && size > 0;
    };
    // Gives up after 30 seconds and cancels anyway, ahead of the 60 seconds of `roomy`, so a
    // solver that never starts its holder does not stall the test.
    while (!written() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(10ms);
    }
    cancel_runs();
  });
  const auto ran = setup.run("pid-file solver.pid\nleave-holder holder.pid\nhang\n");
  // Joined before any ASSERT, which may return early: destroying a thread that is still joinable
  // terminates the program.
  canceller.join();
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_TRUE(ran->cancelled);
  EXPECT_FALSE(ran->timed_out);
  EXPECT_EQ(ran->status_code, std::nullopt);
  EXPECT_TRUE(ends_within(pid_from_file(inside(setup.work, "solver.pid")), 10s));
  EXPECT_TRUE(ends_within(pid_from_file(started), 10s));
}

TEST(process, a_cancel_ends_only_the_runs_under_way) {
  const solver_setup setup;
  // No run of this test is under way yet, so this cancel must not be remembered and end the next
  // one.
  cancel_runs();
  const auto ran = setup.run("say-out ran\nexit 2\n");
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_FALSE(ran->cancelled);
  EXPECT_EQ(ran->status_code, 2);
  EXPECT_EQ(ran->stdout_bytes, "ran\n");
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
  // Far below the holder's minute: the reader stopped after the grace and did not wait for the
  // pipes to close.
  EXPECT_LT(waited, 30s);
  EXPECT_TRUE(ends_within(pid_from_file(inside(setup.work, "holder.pid")), 10s));
}

TEST(process, output_past_the_cap_is_read_and_counted_but_not_kept) {
  const solver_setup setup;
  const std::size_t cap = 1024 * 1024;
  const auto ran = setup.run("flood 3\nsay-out end\n", {60s, 250ms, cap});
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(ran->status_code, 0);
  EXPECT_EQ(ran->stdout_bytes, std::string(cap, 'x'));
  // The solver writes 3 MiB to each output and 1 MiB is kept. Standard output thus drops 2 MiB and
  // the 4 bytes of "end\n", 2097156 in all; standard error drops 2097152.
  EXPECT_EQ(ran->stdout_dropped, 2 * cap + 4);
  EXPECT_EQ(ran->stderr_bytes.size(), cap);
  EXPECT_EQ(ran->stderr_dropped, 2 * cap);
}

// The request harness runs the solver as the window does; ending the harness from outside, as a
// crash or the task manager would, must end the solver and whatever it started too.
TEST(process, ending_this_program_ends_the_process) {
  const solver_setup setup;
  const auto [solver, work] = testing::end_harness_during_run(
      setup, "leave-holder holder.pid\npid-file solver.pid\nhang\n");
  // A pid of 0 means that no solver ran, and then its end would prove nothing.
  ASSERT_GT(solver, 0) << "the solver did not start";
  const int holder = pid_from_file(inside(work, "holder.pid"));
  ASSERT_GT(holder, 0) << "the solver started no holder";
  EXPECT_TRUE(ends_within(solver, 10s));
  // What the solver started in the background ends too, though it has no death signal of its own.
  EXPECT_TRUE(ends_within(holder, 10s));
}

} // namespace
} // namespace quillix
