#include "run_solver_test.hpp"

namespace quillix {
namespace {

using testing::inside;
using testing::run_solver_test;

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
  testing::write_file(scratch / "elsewhere.txt", "not ours to change");
  testing::write_file(in_work("kept.txt"), "");
  if (!testing::make_symbolic_link(scratch / "elsewhere.txt", in_work("US_1040_2025.txt"))) {
    GTEST_SKIP() << testing::no_symbolic_links;
  }
  EXPECT_FAILS_WITH(run("exit 0\n"), "Could not write solver input " + in_work("US_1040_2025.txt") +
                                         ": is a symbolic link");
  EXPECT_EQ(testing::read_file(scratch / "elsewhere.txt"), "not ours to change");
}

// GetTempPathW reads TMP, then TEMP.
TEST_F(run_solver_test, without_tmpdir_the_work_folder_lies_in_tmp) {
  const std::string other = scratch / "other temp";
  testing::write_file(inside(other, "kept.txt"), "");
  const testing::scoped_env no_tmp("TMP", std::nullopt);
  const testing::scoped_env temp_folder("TEMP", other);
  const auto ran = run("results x\n", "r.txt");
  ASSERT_SUCCEEDS(ran);
  EXPECT_EQ(ran->output_path, inside(other, "quillix-tax-work/r_out.txt"));
}

} // namespace
} // namespace quillix
