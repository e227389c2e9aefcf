#include "run_solver_test.hpp"

#include "platform/handle.windows.hpp"
#include "platform/junction.windows.hpp"

#include <filesystem>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::fs_path;
using testing::inside;
using testing::os_error;
using testing::read_file;
using testing::run_solver_test;
using testing::write_file;

TEST_F(run_solver_test, a_killed_solver_has_no_status) {
  GTEST_SKIP() << "Windows has no signals: a solver ended from outside still has an exit code";
}

TEST_F(run_solver_test, an_own_work_folder_that_others_may_read_is_made_private) {
  GTEST_SKIP() << testing::per_user_temp_folder;
}

TEST_F(run_solver_test, an_unsafe_work_folder_is_refused) {
  GTEST_SKIP() << testing::per_user_temp_folder
               << "; a link as the work folder is refused in work_folder's tests";
}

TEST_F(run_solver_test, links_in_the_work_folder_are_not_followed) {
  write_file(scratch / "elsewhere.txt", "not ours to change");
  // A hard link where the input goes, as a run that was killed while it showed the
  // OpenTaxSolver folder could leave one: it is removed, not written through.
  fs::create_directories(fs_path(work));
  fs::create_hard_link(fs_path(scratch / "elsewhere.txt"), fs_path(in_work("US_1040_2025.txt")));
  const auto ran = run("results own\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->output_text, "own");
  EXPECT_EQ(read_file(in_work("US_1040_2025.txt")), "results own\n");
  // The solver leaves a hard link where its results should be.
  EXPECT_FAILS_WITH(run("hard-link ..\\..\\elsewhere.txt linked_out.txt\n", "linked.txt"),
                    "Solver ran but output could not be read from " + in_work("linked_out.txt") +
                        ": is a hard link");
  EXPECT_EQ(read_file(scratch / "elsewhere.txt"), "not ours to change");
}

TEST_F(run_solver_test, a_junction_or_symbolic_link_where_the_input_goes_is_removed) {
  write_file(scratch / "elsewhere/kept.txt", "not ours to change");
  fs::create_directories(fs_path(work));
  if (!testing::folders_can_be_shown()) {
    GTEST_SKIP() << testing::no_junctions;
  }
  ASSERT_EQ(windows::make_junction(fs_path(in_work("US_1040_2025.txt")).wstring(),
                                   fs_path(scratch / "elsewhere").wstring()),
            DWORD{NO_ERROR});
  const bool linked =
      testing::make_symbolic_link(scratch / "elsewhere/kept.txt", in_work("linked.txt"));
  EXPECT_EQ(run("results own\n")->output_text, "own");
  EXPECT_EQ(read_file(in_work("US_1040_2025.txt")), "results own\n");
  if (linked) {
    EXPECT_EQ(run("results own\n", "linked.txt")->output_text, "own");
    EXPECT_EQ(read_file(in_work("linked.txt")), "results own\n");
  }
  EXPECT_EQ(testing::list_folder(scratch / "elsewhere"), std::vector<std::string>{"kept.txt"});
  EXPECT_EQ(read_file(scratch / "elsewhere/kept.txt"), "not ours to change");
}

// Windows folders have no permission bits; a folder that another program holds without sharing
// cannot be listed either.
TEST_F(run_solver_test, an_opentaxsolver_folder_that_cannot_be_listed_stops_the_run) {
  const windows::handle_guard holder(::CreateFileW(fs_path(ots).c_str(), FILE_LIST_DIRECTORY, 0,
                                                   nullptr, OPEN_EXISTING,
                                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(holder.valid());
  EXPECT_FAILS_WITH(run("results x\n"), "Could not list OpenTaxSolver folder " + ots + ": " +
                                            os_error(ERROR_SHARING_VIOLATION));
}

// What earlier runs left must go before the OpenTaxSolver folder is shown: a leftover that
// another program holds without delete sharing cannot.
TEST_F(run_solver_test,
       a_leftover_that_cannot_be_removed_stops_the_run_before_the_input_is_written) {
  write_file(scratch / "elsewhere.txt", "not ours");
  fs::create_directories(fs_path(work));
  fs::create_hard_link(fs_path(scratch / "elsewhere.txt"), fs_path(in_work("left.txt")));
  const windows::handle_guard holder(::CreateFileW(fs_path(scratch / "elsewhere.txt").c_str(),
                                                   GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                   OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(holder.valid());
  EXPECT_FAILS_WITH(run("results x\n"), "Could not clear work directory " + work + ": " +
                                            os_error(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(testing::work_files(work), std::vector<std::string>{"left.txt"});
}

// Names that differ only in case name one entry on Windows: the folder's own spelling of the input
// and results names stays out of the work folder, which holds the run's own files under them.
TEST_F(run_solver_test, entries_named_as_the_input_or_results_but_for_case) {
  write_file(inside(ots, "us_1040_2025.TXT"), "not the input\n");
  write_file(inside(ots, "US_1040_2025_OUT.txt"), "not the results\n");
  const auto ran = run("cat us_1040_2025.txt\nresults own\n");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->stdout_text, "cat us_1040_2025.txt\nresults own\n");
  EXPECT_EQ(ran->output_text, "own");
  EXPECT_EQ(read_file(inside(ots, "us_1040_2025.TXT")), "not the input\n");
  EXPECT_EQ(read_file(inside(ots, "US_1040_2025_OUT.txt")), "not the results\n");
}

// GetTempPathW reads TMP, then TEMP.
TEST_F(run_solver_test, without_tmpdir_the_work_folder_lies_in_tmp) {
  const std::string other = scratch / "other temp";
  write_file(inside(other, "kept.txt"), "");
  const testing::scoped_env no_tmp("TMP", std::nullopt);
  const testing::scoped_env temp_folder("TEMP", other);
  const auto ran = run("results x\n", "r.txt");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->output_path, inside(testing::work_folder_in(other), "r_out.txt"));
}

} // namespace
} // namespace quillix
