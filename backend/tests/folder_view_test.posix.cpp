/*
 * Checks the view where entries are shown through symbolic links: where the links point, which
 * leftovers are cleared before new links are made, how names compare and which texts failures
 * carry. The targets are read with read_symlink, because reading a file through its link would not
 * tell the link from a copy.
 */
#include "folder_view_test.hpp"

#include <filesystem>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::folder_view_test;
using testing::list_folder;
using testing::read_file;
using testing::write_file;

TEST_F(folder_view_test, entries_are_shown_through_symbolic_links_to_them) {
  const auto view = folder_view::show(work, ots, {"tax_form_files", "top.txt"});
  ASSERT_TRUE(view) << view.error();
  EXPECT_EQ(fs::read_symlink(work + "/top.txt"), ots + "/top.txt");
  EXPECT_EQ(fs::read_symlink(work + "/tax_form_files"), ots + "/tax_form_files");
}

TEST_F(folder_view_test, a_relative_source_gives_links_to_absolute_paths) {
  const testing::scoped_cwd in_scratch(scratch.path());
  const auto view = folder_view::show(work, "ots", {"top.txt"});
  ASSERT_TRUE(view) << view.error();
  // The expected target starts from the current path, which can be spelled differently from the
  // scratch path if that path runs through a link.
  EXPECT_EQ(fs::read_symlink(work + "/top.txt"), fs::current_path() / "ots/top.txt");
}

TEST_F(folder_view_test, links_left_by_an_earlier_view_are_removed_first) {
  write_file(scratch / "elsewhere.txt", "not ours");
  fs::create_symlink(scratch / "elsewhere.txt", work + "/input.txt");
  // This target does not exist, so a clean-up that followed links would miss the entry; it has to
  // look at the link itself.
  fs::create_symlink(scratch / "gone", work + "/dangling");
  write_file(work + "/kept.txt", "a file of an earlier run");
  {
    const auto view = folder_view::show(work, ots, {});
    ASSERT_TRUE(view) << view.error();
    EXPECT_EQ(list_folder(work), std::vector<std::string>{"kept.txt"});
  }
  EXPECT_EQ(read_file(scratch / "elsewhere.txt"), "not ours");
}

// POSIX file systems tell names apart by their bytes.
TEST(same_entry_name, compares_names_as_the_file_systems_do) {
  EXPECT_TRUE(same_entry_name("US_1040_2025.txt", "US_1040_2025.txt"));
  EXPECT_FALSE(same_entry_name("US_1040_2025.txt", "us_1040_2025.TXT"));
  EXPECT_FALSE(same_entry_name("Gr\xC3\xBC\xC3\x9F\x65", "GR\xC3\x9C\xC3\x9F\x45"));
}

TEST_F(folder_view_test, failures_carry_the_system_text_and_undo_the_links_made) {
  EXPECT_EQ(folder_view::show(scratch / "none", ots, {"top.txt"}).error(),
            "No such file or directory (os error 2)");
  // The link leads to a real folder, so the refusal is about the link: the work folder must not be
  // reached through one.
  fs::create_directory_symlink(work, scratch / "linked-work");
  EXPECT_EQ(folder_view::show(scratch / "linked-work", ots, {"top.txt"}).error(),
            "Not a directory (os error 20)");
  // A link whose target is longer than the system allows, after one that was made.
  std::string deep = scratch / "deep";
  // Each round adds 201 bytes, so the length ends between 3850 and 4050 and the folder can still
  // be made. A slash and 250 more bytes bring a target to at least 4101, past the 4096 that Linux
  // allows for a path.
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
