#include "run_solver_test.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::read_file;
using testing::run_solver_test;
using testing::scratch_folder;
using testing::solver;
using testing::write_file;

TEST_F(run_solver_test, a_killed_solver_has_no_status) {
  const auto ran = run("say-out partial\nkill\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->status_code, std::nullopt);
  EXPECT_EQ(ran->stdout_text, "partial\n");
}

TEST_F(run_solver_test, an_own_work_folder_that_others_may_read_is_made_private) {
  fs::create_directory(work);
  ::chmod(work.c_str(), 0755);
  write_file(work + "/earlier_out.txt", "an earlier return", 0644);
  ASSERT_SUCCEEDS(run("results x\n"));
  struct stat info {};
  ASSERT_EQ(::stat(work.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700U);
  ASSERT_EQ(::stat((work + "/US_1040_2025.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST_F(run_solver_test, links_in_the_work_folder_are_not_followed) {
  fs::create_directory(work);
  ::chmod(work.c_str(), 0700);
  write_file(scratch / "elsewhere.txt", "not ours to change");
  fs::create_symlink(scratch / "elsewhere.txt", work + "/US_1040_2025.txt");
  EXPECT_FAILS_WITH(run("exit 0\n"), "Could not write solver input " + work +
                                         "/US_1040_2025.txt: is a symbolic link");
  // The solver leaves a link where its results should be.
  write_file(ots + "/bin/linker",
             "#!/bin/sh\nrm -f linked_out.txt\nln -s ../../elsewhere.txt linked_out.txt\n", 0755);
  EXPECT_FAILS_WITH(run("", "linked.txt", "linker"),
                    "Solver ran but output could not be read from " + work +
                        "/linked_out.txt: is a symbolic link");
  EXPECT_EQ(read_file(scratch / "elsewhere.txt"), "not ours to change");
}

TEST_F(run_solver_test, an_unsafe_work_folder_is_refused) {
  fs::create_directory(scratch / "elsewhere");
  ::chmod((scratch / "elsewhere").c_str(), 0700);
  fs::create_directory_symlink(scratch / "elsewhere", work);
  EXPECT_FAILS_WITH(run(""), "Could not create work directory " + work + ": is a symbolic link");
  fs::remove(work);

  fs::create_directory(work);
  ::chmod(work.c_str(), 0777);
  EXPECT_FAILS_WITH(run(""),
                    "Could not create work directory " + work + ": is writable by other users");

  ::chmod(work.c_str(), 0700);
  if (::chown(work.c_str(), 65534, 65534) == 0) {
    EXPECT_FAILS_WITH(run(""),
                      "Could not create work directory " + work + ": is owned by another user");
  }
  EXPECT_TRUE(testing::list_folder(work).empty());
}

TEST_F(run_solver_test, without_tmpdir_the_work_folder_lies_in_tmp) {
  const testing::scoped_env no_tmpdir("TMPDIR", std::string());
  const std::string input = "quillix-test-" + std::to_string(::getpid()) + ".txt";
  const auto ran = run("results x\n", input);
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->output_path,
            "/tmp/quillix-tax-work/" + input.substr(0, input.size() - 4) + "_out.txt");
  fs::remove("/tmp/quillix-tax-work/" + input);
  fs::remove(*ran->output_path);
}

} // namespace
} // namespace quillix
