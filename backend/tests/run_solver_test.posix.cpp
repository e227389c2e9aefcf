#include "run_solver_test.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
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
  // A link where the input goes, as a run that was killed while it showed the OpenTaxSolver
  // folder could leave one: it is removed, not written through.
  fs::create_symlink(scratch / "elsewhere.txt", work + "/US_1040_2025.txt");
  const auto ran = run("results own\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->output_text, "own");
  EXPECT_EQ(read_file(work + "/US_1040_2025.txt"), "results own\n");
  // The solver leaves a link where its results should be.
  write_file(ots + "/bin/linker",
             "#!/bin/sh\nrm -f linked_out.txt\nln -s ../../elsewhere.txt linked_out.txt\n", 0755);
  EXPECT_FAILS_WITH(run("", "linked.txt", "linker"),
                    "Solver ran but output could not be read from " + work +
                        "/linked_out.txt: is a symbolic link");
  EXPECT_EQ(read_file(scratch / "elsewhere.txt"), "not ours to change");
}

TEST_F(run_solver_test, an_opentaxsolver_folder_that_cannot_be_listed_stops_the_run) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "the system lets root list any folder";
  }
  ::chmod(ots.c_str(), 0311);
  EXPECT_FAILS_WITH(run("results x\n"), "Could not list OpenTaxSolver folder " + ots +
                                            ": Permission denied (os error 13)");
}

TEST_F(run_solver_test, a_failure_to_link_the_folder_stops_the_run_before_the_input_is_written) {
  // The folder lies so deep that a link to one of its entries would be longer than the system
  // allows, while the solver's own path is not.
  std::string deep = scratch / "deep";
  while (deep.size() < 3850) {
    deep += "/" + std::string(200, 'd');
  }
  testing::install_helper("scripted_solver", deep + "/bin/linux/" + solver);
  {
    // Too long a path to name from here.
    const testing::scoped_cwd in_deep(deep);
    std::ofstream(std::string(250, 'n')) << "an entry";
  }
  EXPECT_FAILS_WITH(run_solver(app, deep, solver, "r.txt", "results x\n"),
                    "Could not link OpenTaxSolver folder into work directory " + work +
                        ": File name too long (os error 36)");
  EXPECT_TRUE(testing::list_folder(work).empty());
}

// POSIX file systems tell names apart by their bytes: the folder's entries whose names differ from
// the input's and results' in case alone are shown beside the run's own files.
TEST_F(run_solver_test, entries_named_as_the_input_or_results_but_for_case) {
  write_file(ots + "/us_1040_2025.TXT", "in the folder\n");
  write_file(ots + "/US_1040_2025_OUT.txt", "also in the folder\n");
  const auto ran = run("cat us_1040_2025.TXT\ncat US_1040_2025_OUT.txt\nresults own\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->stdout_text, "in the folder\nalso in the folder\n");
  EXPECT_EQ(ran->output_text, "own");
  EXPECT_EQ(read_file(work + "/US_1040_2025.txt"),
            "cat us_1040_2025.TXT\ncat US_1040_2025_OUT.txt\nresults own\n");
}

// What another user (or this one) may have put where the work folder goes, in a temporary folder
// that every user shares.
TEST_F(run_solver_test, a_fresh_work_folder_passes_by_whatever_holds_the_usual_place) {
  fs::create_directory(scratch / "elsewhere");
  ::chmod((scratch / "elsewhere").c_str(), 0700);
  const bool root = ::geteuid() == 0;
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"a link", [&] { fs::create_directory_symlink(scratch / "elsewhere", work); }},
      {"an open folder",
       [&] {
         fs::create_directory(work);
         ::chmod(work.c_str(), 0777);
       }},
      {"a file", [&] { write_file(work, "theirs"); }},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(work.c_str(), 0600), 0); }},
      {"another user's private folder",
       [&] {
         fs::create_directory(work);
         ::chmod(work.c_str(), 0700);
         if (root) {
           ASSERT_EQ(::chown(work.c_str(), 65534, 65534), 0);
         }
       }},
  };
  for (const auto& [kind, plant] : cases) {
    plant();
    const auto ran = run("results x\n");
    ASSERT_SUCCEEDS(ran);
    const std::string fresh = fs::path(*ran->output_path).parent_path();
    EXPECT_EQ(fresh.rfind(work + "-", 0), 0U) << kind << ": " << fresh;
    EXPECT_EQ(fresh.size(), work.size() + 7) << kind;
    struct stat info {};
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700U);
    EXPECT_EQ(ran->output_text, "x") << kind;
    // The fresh folder goes with the program.
    remove_run_copies();
    EXPECT_FALSE(fs::exists(fresh)) << kind;
    EXPECT_TRUE(fs::exists(fs::symlink_status(work))) << kind << " is left as it was";
    fs::remove(work);
  }
}

TEST_F(run_solver_test, without_tmpdir_the_work_folder_lies_in_tmp) {
  const testing::scoped_env no_tmpdir("TMPDIR", std::string());
  const std::string input = "quillix-test-" + std::to_string(::getpid()) + ".txt";
  const std::string shared_work = testing::work_folder_in("/tmp");
  const auto ran = run("results x\n", input);
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->output_path, shared_work + "/" + input.substr(0, input.size() - 4) + "_out.txt");
  remove_run_copies();
  EXPECT_FALSE(fs::exists(shared_work + "/" + input));
  EXPECT_FALSE(fs::exists(*ran->output_path));
}

} // namespace
} // namespace quillix
