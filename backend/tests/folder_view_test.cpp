/*
 * Checks folder_entries and folder_view::show on real folders, without regard to the kind of link
 * that a system uses. The fixture builds a source folder and an empty work folder for each test; a
 * test shows names of the first in the second and then reads them there as plain files. A view
 * takes its links away when it goes out of scope, so tests of what is left afterwards hold the
 * view in an inner block and look once that block has closed.
 */
#include "folder_view_test.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::codes;
using testing::folder_view_test;
using testing::fs_path;
using testing::inside;
using testing::list_folder;
using testing::os_error;
using testing::read_file;
using testing::write_file;

TEST_F(folder_view_test, lists_the_entries_of_a_folder) {
  auto names = folder_entries(ots);
  ASSERT_TRUE(names) << names.error();
  // The order in which a system lists a folder is not fixed, so the names are sorted before they
  // are compared.
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"tax_form_files", "top.txt"}));
  EXPECT_EQ(folder_entries(inside(ots, "top.txt")).error(), os_error(codes.file_listed_as_folder));
  EXPECT_EQ(folder_entries(scratch / "none").error(), os_error(codes.missing_file));
}

TEST_F(folder_view_test, names_relative_to_the_source_resolve_inside_the_view) {
  // Folders need more from the file system than files do. The checks on the file run in either
  // case, and the skip comes last so that they are not lost.
  const bool folders = testing::folders_can_be_shown();
  {
    const auto view = folder_view::show(work, ots, {"tax_form_files", "top.txt"});
    ASSERT_TRUE(view) << view.error();
    EXPECT_EQ(read_file(in_work("top.txt")), "at the top");
    if (folders) {
      EXPECT_EQ(view->linked(), (std::vector<std::string>{"tax_form_files", "top.txt"}));
      EXPECT_EQ(read_file(in_work("tax_form_files/US_1040/fed_out.txt")), "federal results");
    }
  }
  EXPECT_TRUE(list_folder(work).empty()) << "the links go with the view";
  // Taking the view down must remove the links and not what they lead to; a removal that went
  // through the folder link would empty the source.
  EXPECT_EQ(read_file(inside(ots, "top.txt")), "at the top");
  EXPECT_EQ(read_file(inside(ots, "tax_form_files/US_1040/fed_out.txt")), "federal results");
  if (!folders) {
    GTEST_SKIP() << testing::no_junctions;
  }
}

TEST_F(folder_view_test, a_name_the_folder_already_holds_keeps_its_own_entry) {
  write_file(inside(ots, "other.txt"), "another");
  write_file(in_work("top.txt"), "the work folder's own");
  const auto view = folder_view::show(work, ots, {"top.txt", "other.txt"});
  ASSERT_TRUE(view) << view.error();
  // The work folder's own top.txt was there before the view, so linked() leaves that name out and
  // the view never owns the entry.
  EXPECT_EQ(view->linked(), std::vector<std::string>{"other.txt"});
  EXPECT_EQ(read_file(in_work("top.txt")), "the work folder's own");
  EXPECT_EQ(read_file(inside(ots, "top.txt")), "at the top");
}

TEST_F(folder_view_test, names_that_are_no_plain_entry_or_not_in_the_source_are_skipped) {
  // The nested path exists in the source but is not an entry of its top. The last name is built
  // with its length, 7 characters, the NUL and the x making 9; cut off at the NUL it would be
  // top.txt, which exists and would be linked.
  const auto view = folder_view::show(
      work, ots, {"", ".", "..", "tax_form_files/US_1040", std::string("top.txt\0x", 9)});
  ASSERT_TRUE(view) << view.error();
  EXPECT_TRUE(view->linked().empty());
  EXPECT_TRUE(list_folder(work).empty());
}

TEST_F(folder_view_test, a_relative_source_gives_links_that_hold_from_any_folder) {
  const bool folders = testing::folders_can_be_shown();
  const testing::scoped_cwd in_scratch(scratch.path());
  const auto view = folder_view::show(work, "ots", {"top.txt", "tax_form_files"});
  ASSERT_TRUE(view) << view.error();
  // "ots" resolved against the scratch folder while the view was made. Moving to the root shows
  // that the links no longer need that folder to be the current one.
  const testing::scoped_cwd elsewhere(testing::utf8_text(fs::current_path().root_path()));
  EXPECT_EQ(read_file(in_work("top.txt")), "at the top");
  if (!folders) {
    GTEST_SKIP() << testing::no_junctions;
  }
  EXPECT_EQ(read_file(in_work("tax_form_files/US_1040/fed_out.txt")), "federal results");
}

TEST_F(folder_view_test, an_entry_the_solver_replaced_is_left_alone) {
  {
    const auto view = folder_view::show(work, ots, {"top.txt"});
    ASSERT_TRUE(view) << view.error();
    // The link is removed first so that the next line makes a separate file instead of writing
    // through to the source.
    fs::remove(fs_path(in_work("top.txt")));
    write_file(in_work("top.txt"), "written by the solver");
  }
  EXPECT_EQ(read_file(in_work("top.txt")), "written by the solver");
  EXPECT_EQ(read_file(inside(ots, "top.txt")), "at the top");
}

TEST_F(folder_view_test, an_entry_the_solver_wrote_through_keeps_what_it_wrote) {
  {
    const auto view = folder_view::show(work, ots, {"top.txt"});
    ASSERT_TRUE(view) << view.error();
    // The temporary stream closes at the end of this statement, so the text has reached the shared
    // file before the view goes.
    std::ofstream(fs_path(in_work("top.txt")), std::ios::app) << ", and more";
  }
  EXPECT_TRUE(list_folder(work).empty());
  EXPECT_EQ(read_file(inside(ots, "top.txt")), "at the top, and more");
}

TEST_F(folder_view_test, a_folder_that_is_missing_or_a_file_is_refused) {
  EXPECT_EQ(folder_view::show(scratch / "none", ots, {"top.txt"}).error(),
            os_error(codes.missing_file));
  EXPECT_EQ(folder_view::show(inside(ots, "top.txt"), ots, {"top.txt"}).error(),
            os_error(codes.file_listed_as_folder));
  // The second call named a file of the source as the work folder, so the source is checked for
  // changes.
  EXPECT_EQ(list_folder(ots), (std::vector<std::string>{"tax_form_files", "top.txt"}));
}

} // namespace
} // namespace quillix
