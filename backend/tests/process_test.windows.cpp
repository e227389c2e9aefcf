/*
 * Holds the Windows side of the process tests: exit codes of 32 bits, inherited handles and the
 * system's errors at the start of a program, checked with the same scripted solver. Tests that
 * rest on signals or sessions are skipped with the reason, so their names still show up in the
 * results.
 */
#include "process_test.hpp"

#include <gtest/gtest.h>
#include <windows.h>

namespace quillix {
namespace {

using testing::inside;
using testing::os_error;
using testing::roomy;
using testing::solver_setup;
using testing::write_file;

TEST(process, a_signal_leaves_no_exit_code) {
  GTEST_SKIP() << "Windows has no signals: every process that ends has an exit code";
}

TEST(process, exit_codes_keep_all_32_bits_as_a_signed_number) {
  const solver_setup setup;
  // An access violation ends a program with 0xC0000005.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"exit 3221225477\n", -1073741819},
      {"exit 4294967295\n", -1},
      {"exit 2147483647\n", 2147483647},
      {"exit 256\n", 256},
  };
  // Codes from 2147483648 up come back less 4294967296: 3221225477 gives -1073741819 and
  // 4294967295 gives -1. The case of 256 shows that a code is not cut to its low 8 bits.
  for (const auto& [script, code] : cases) {
    const auto ran = setup.run(script);
    ASSERT_TRUE(ran) << ran.error();
    EXPECT_EQ(ran->status_code, code) << script;
  }
}

// The solver gets only its three standard handles, though this program holds others that may be
// inherited, as a careless library might leave them. A semaphore shows it: only a process that
// holds the handle can release it.
TEST(process, only_the_standard_handles_are_inherited) {
  const solver_setup setup;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // Starts at 0 with a maximum of 1, so a wait on it succeeds only after someone has released it.
  const HANDLE semaphore = ::CreateSemaphoreW(&inheritable, 0, 1, nullptr);
  ASSERT_NE(semaphore, nullptr);
  // An inherited handle has the same value in the child, so the number is all that the solver
  // needs to try it.
  const std::string value = std::to_string(reinterpret_cast<std::uintptr_t>(semaphore));
  const auto ran = setup.run("semaphore " + value + "\nread-stdin\n");
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(ran->stdout_bytes, "semaphore " + value + " not open\nstdin bytes 0\n");
  // A wait of zero milliseconds only asks: the timeout means that the solver did not release it.
  EXPECT_EQ(::WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  // The same solver started the plain way, inheriting everything, does get it.
  write_file(setup.scratch / "no-input", "");
  {
    testing::child_program leaky(setup.program, setup.scratch / "no-input", setup.scratch / "out",
                                 setup.scratch / "err", inside(setup.work, "input.txt"));
    // Waits for the end of the process, so that its output is complete when it is read below.
    EXPECT_EQ(leaky.wait(), 0);
  }
  EXPECT_EQ(testing::read_file(setup.scratch / "out"),
            "semaphore " + value + " released\nstdin bytes 0\n");
  // The child's handle stands for the same semaphore, so its release is seen here.
  EXPECT_EQ(::WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  ::CloseHandle(semaphore);
}

TEST(process, start_failures_carry_the_system_text) {
  const solver_setup setup;
  write_file(inside(setup.work, "input.txt"), "exit 0\n");
  // This file exists but holds no program, so its error must differ from that of the missing one.
  write_file(setup.scratch / "text.exe", "not a program");
  const std::pair<std::string, std::string> cases[] = {
      {setup.scratch / "text.exe", os_error(ERROR_BAD_EXE_FORMAT)},
      {setup.scratch / "none.exe", os_error(ERROR_FILE_NOT_FOUND)},
  };
  for (const auto& [program, message] : cases) {
    EXPECT_EQ(run_process(program, "input.txt", setup.work, roomy).error(), message) << program;
  }
  // The program is good here and only the working folder is missing, which Windows reports with an
  // error of its own.
  EXPECT_EQ(run_process(setup.program, "input.txt", setup.scratch / "no-work", roomy).error(),
            os_error(ERROR_DIRECTORY));
}

TEST(process, a_broken_pipe_fails_a_write_here_but_stays_fatal_in_the_process) {
  GTEST_SKIP() << "Windows has no SIGPIPE: a write into a pipe that nobody reads fails with an "
                  "error in every program";
}

TEST(process, what_a_run_started_ends_with_it_even_in_a_session_of_its_own) {
  GTEST_SKIP() << "Windows has no sessions to leave: the run's job, which no process may leave, "
                  "ends every process in it";
}

TEST(process, ending_this_program_ends_what_left_the_runs_session) {
  GTEST_SKIP() << "the job ends with this program, and every process in it";
}

} // namespace
} // namespace quillix
