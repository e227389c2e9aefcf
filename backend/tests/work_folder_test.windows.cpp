/*
 * Checks the Windows side of work_folder under the same test names as the POSIX tests. Cases that
 * are not exercised here are skipped with a printed reason, so they stay visible in the test
 * report. The others put a junction, a symbolic link, a hard link or a device name in the way and
 * expect a specific refusal text, then confirm that the file outside the folder kept its content.
 */
#include "work_folder_test.hpp"

#include "platform/junction.windows.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillix {
namespace {

using testing::scratch_folder;

TEST(work_folder, is_created_private_with_its_parents) {
  GTEST_SKIP() << testing::per_user_temp_folder;
}

TEST(work_folder, an_own_folder_that_others_may_read_is_made_private) {
  GTEST_SKIP() << testing::per_user_temp_folder;
}

TEST(work_folder, a_folder_that_others_control_is_refused) {
  scratch_folder scratch;
  testing::write_file(scratch / "target/kept.txt", "x");
  // The junction has its own condition, separate from the one for symbolic links below, so either
  // check can run without the other.
  if (testing::folders_can_be_shown()) {
    ASSERT_EQ(windows::make_junction(testing::fs_path(scratch / "junction").wstring(),
                                     testing::fs_path(scratch / "target").wstring()),
              DWORD{NO_ERROR});
    // A junction is reported with the same text as a symbolic link.
    EXPECT_EQ(work_folder::open(scratch / "junction").error(), symbolic_link_text);
  }
  // The skip comes after the junction check because GTEST_SKIP leaves the test at once; a failure
  // recorded before it still counts.
  if (!testing::make_symbolic_link(scratch / "target", scratch / "link")) {
    GTEST_SKIP() << testing::no_symbolic_links << "; for the rest, "
                 << testing::per_user_temp_folder;
  }
  EXPECT_EQ(work_folder::open(scratch / "link").error(), symbolic_link_text);
}

TEST(work_folder, the_hold_keeps_other_processes_out_too) {
  GTEST_SKIP() << "shown on Windows by harness.runs_in_two_processes_with_one_input_name_keep_"
                  "their_own_results, which runs two programs at once";
}

TEST(work_folder, links_and_devices_in_the_folder_are_never_followed_or_waited_for) {
  scratch_folder scratch;
  const std::string work = scratch / "work";
  // Opened directly, not through open_folder, so the result stays wrapped and its members are
  // reached with an arrow.
  auto folder = work_folder::open(work);
  ASSERT_TRUE(folder) << folder.error();
  // A device name is a device in every folder.
  EXPECT_EQ(folder->write_file("NUL", "return").error(), not_regular_file_text);
  EXPECT_EQ(folder->read_file("NUL").error(), not_regular_file_text);
  testing::write_file(scratch / "elsewhere.txt", "not ours to change");
  // The folder view makes hard links here; none is written or read through.
  std::filesystem::create_hard_link(testing::fs_path(scratch / "elsewhere.txt"),
                                    testing::fs_path(testing::inside(work, "shown.txt")));
  // Both names lead to the same data, so a write through "shown.txt" would change elsewhere.txt;
  // the read at the end of this step would reveal it.
  EXPECT_EQ(folder->write_file("shown.txt", "return").error(), hard_link_text);
  EXPECT_EQ(folder->read_file("shown.txt").error(), hard_link_text);
  EXPECT_EQ(testing::read_file(scratch / "elsewhere.txt"), "not ours to change");
  // Creating a symbolic link may be impossible here, so this part stands last and a skip costs
  // none of the checks above.
  if (!testing::make_symbolic_link(scratch / "elsewhere.txt", testing::inside(work, "input.txt"))) {
    GTEST_SKIP() << testing::no_symbolic_links;
  }
  EXPECT_EQ(folder->write_file("input.txt", "return").error(), symbolic_link_text);
  EXPECT_EQ(folder->read_file("input.txt").error(), symbolic_link_text);
  // Read again because the symbolic link is a second route to the same file.
  EXPECT_EQ(testing::read_file(scratch / "elsewhere.txt"), "not ours to change");
}

} // namespace
} // namespace quillix
