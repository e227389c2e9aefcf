#include "platform/folder_view.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::list_folder;
using testing::read_file;
using testing::scratch_folder;
using testing::write_file;

// An OpenTaxSolver-like folder "ots" and a private folder "work" to show it in.
class folder_view_test : public ::testing::Test {
protected:
  scratch_folder scratch;
  std::string ots = scratch / "ots";
  std::string work = scratch / "work";

  void SetUp() override {
    write_file(ots + "/tax_form_files/US_1040/fed_out.txt", "federal results");
    write_file(ots + "/top.txt", "at the top");
    fs::create_directory(work);
    ::chmod(work.c_str(), 0700);
  }
};

TEST_F(folder_view_test, lists_the_entries_of_a_folder) {
  auto names = folder_entries(ots);
  ASSERT_TRUE(names) << names.error();
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"tax_form_files", "top.txt"}));
  EXPECT_EQ(folder_entries(ots + "/top.txt").error(), "Not a directory (os error 20)");
  EXPECT_EQ(folder_entries(scratch / "none").error(), "No such file or directory (os error 2)");
}

TEST_F(folder_view_test, names_relative_to_the_source_resolve_inside_the_view) {
  {
    const auto view = folder_view::show(work, ots, {"tax_form_files", "top.txt"});
    ASSERT_TRUE(view) << view.error();
    EXPECT_EQ(view->linked(), (std::vector<std::string>{"tax_form_files", "top.txt"}));
    EXPECT_EQ(read_file(work + "/tax_form_files/US_1040/fed_out.txt"), "federal results");
    EXPECT_EQ(read_file(work + "/top.txt"), "at the top");
    EXPECT_EQ(fs::read_symlink(work + "/top.txt"), ots + "/top.txt");
  }
  EXPECT_TRUE(list_folder(work).empty()) << "the links go with the view";
  EXPECT_EQ(read_file(ots + "/top.txt"), "at the top");
}

TEST_F(folder_view_test, a_name_the_folder_already_holds_keeps_its_own_entry) {
  write_file(work + "/top.txt", "the work folder's own");
  const auto view = folder_view::show(work, ots, {"top.txt", "tax_form_files"});
  ASSERT_TRUE(view) << view.error();
  EXPECT_EQ(view->linked(), std::vector<std::string>{"tax_form_files"});
  EXPECT_EQ(read_file(work + "/top.txt"), "the work folder's own");
}

TEST_F(folder_view_test, links_left_by_an_earlier_view_are_removed_first) {
  write_file(scratch / "elsewhere.txt", "not ours");
  fs::create_symlink(scratch / "elsewhere.txt", work + "/input.txt");
  fs::create_symlink(scratch / "gone", work + "/dangling");
  write_file(work + "/kept.txt", "a file of an earlier run");
  {
    const auto view = folder_view::show(work, ots, {});
    ASSERT_TRUE(view) << view.error();
    EXPECT_EQ(list_folder(work), std::vector<std::string>{"kept.txt"});
  }
  EXPECT_EQ(read_file(scratch / "elsewhere.txt"), "not ours");
}

TEST_F(folder_view_test, a_relative_source_gives_links_that_hold_from_any_folder) {
  const testing::scoped_cwd in_scratch(scratch.path());
  const auto view = folder_view::show(work, "ots", {"top.txt"});
  ASSERT_TRUE(view) << view.error();
  EXPECT_EQ(fs::read_symlink(work + "/top.txt"), fs::current_path() / "ots/top.txt");
  const testing::scoped_cwd elsewhere("/");
  EXPECT_EQ(read_file(work + "/top.txt"), "at the top");
}

TEST_F(folder_view_test, an_entry_the_solver_replaced_is_left_alone) {
  {
    const auto view = folder_view::show(work, ots, {"top.txt"});
    ASSERT_TRUE(view) << view.error();
    fs::remove(work + "/top.txt");
    write_file(work + "/top.txt", "written by the solver");
  }
  EXPECT_EQ(read_file(work + "/top.txt"), "written by the solver");
}

TEST_F(folder_view_test, failures_carry_the_system_text_and_undo_the_links_made) {
  EXPECT_EQ(folder_view::show(scratch / "none", ots, {"top.txt"}).error(),
            "No such file or directory (os error 2)");
  fs::create_directory_symlink(work, scratch / "linked-work");
  EXPECT_EQ(folder_view::show(scratch / "linked-work", ots, {"top.txt"}).error(),
            "Not a directory (os error 20)");
  // A link whose target is longer than the system allows, after one that was made.
  std::string deep = scratch / "deep";
  while (deep.size() < 3850) {
    deep += "/" + std::string(200, 'd');
  }
  fs::create_directories(deep);
  EXPECT_EQ(folder_view::show(work, deep, {"a", std::string(250, 'n')}).error(),
            "File name too long (os error 36)");
  EXPECT_TRUE(list_folder(work).empty());
}

} // namespace
} // namespace quillix
