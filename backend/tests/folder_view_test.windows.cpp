/*
 * Checks the view where a file is shown through a hard link and a folder through a junction. A
 * hard link looks like any other file, so the tests compare file identities and link counts, which
 * entry_info reads without following a link. Leftovers of earlier views are planted with
 * make_junction and the standard link calls before show runs. Checks that need a junction are
 * skipped where the file system makes none.
 */
#include "folder_view_test.hpp"

#include "platform/handle.windows.hpp"
#include "platform/junction.windows.hpp"

#include <filesystem>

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

// What the system knows of the entry at `path` itself, never of what a link there points to.
BY_HANDLE_FILE_INFORMATION entry_info(const std::string& path) {
  // Backup semantics are needed to open a folder at all, and the reparse point flag opens a
  // junction or symbolic link itself instead of its target. Asking for attributes alone is enough
  // for the query below.
  const windows::handle_guard entry(::CreateFileW(
      fs_path(path).c_str(), FILE_READ_ATTRIBUTES, windows::share_all, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  // The structure starts zeroed because a failed check does not end this function: the caller then
  // goes on with zeros, and the test is already marked as failed.
  BY_HANDLE_FILE_INFORMATION info{};
  EXPECT_TRUE(entry.valid() && ::GetFileInformationByHandle(entry.get(), &info) != 0) << path;
  return info;
}

// The junction `link` to the folder `target`; fails the test where none can be made.
void make_junction(const std::string& target, const std::string& link) {
  // The order of the arguments turns round here: this helper takes the target first,
  // windows::make_junction the link. A failed ASSERT leaves this helper only, and the calling test
  // runs on.
  ASSERT_EQ(windows::make_junction(fs_path(link).wstring(), fs_path(target).wstring()),
            DWORD{NO_ERROR});
}

TEST_F(folder_view_test, a_file_is_shown_through_a_hard_link_to_it) {
  const auto view = folder_view::show(work, ots, {"top.txt"});
  ASSERT_TRUE(view) << view.error();
  const auto shown = entry_info(in_work("top.txt"));
  const auto source = entry_info(inside(ots, "top.txt"));
  // The two names are the one in the source and the one in the work folder; a copy would have a
  // count of 1.
  EXPECT_EQ(shown.nNumberOfLinks, 2U);
  EXPECT_EQ(shown.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT, 0U);
  // The volume's serial number and both halves of the file index together identify a file, so
  // equal values mean one file under two names.
  EXPECT_EQ(shown.dwVolumeSerialNumber, source.dwVolumeSerialNumber);
  EXPECT_EQ(shown.nFileIndexHigh, source.nFileIndexHigh);
  EXPECT_EQ(shown.nFileIndexLow, source.nFileIndexLow);
}

TEST_F(folder_view_test, a_folder_is_shown_through_a_junction_to_it) {
  if (!testing::folders_can_be_shown()) {
    GTEST_SKIP() << testing::no_junctions;
  }
  const auto view = folder_view::show(work, ots, {"tax_form_files"});
  ASSERT_TRUE(view) << view.error();
  const windows::handle_guard entry(::CreateFileW(
      fs_path(in_work("tax_form_files")).c_str(), FILE_READ_ATTRIBUTES, windows::share_all, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  FILE_ATTRIBUTE_TAG_INFO tag{};
  // The attributes say only that an entry is some reparse point. The tag is what tells a junction,
  // which has the mount point tag, from a symbolic link.
  ASSERT_NE(::GetFileInformationByHandleEx(entry.get(), FileAttributeTagInfo, &tag, sizeof tag), 0);
  EXPECT_NE(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0U);
  EXPECT_EQ(tag.ReparseTag, DWORD{IO_REPARSE_TAG_MOUNT_POINT});
}

TEST_F(folder_view_test, what_an_earlier_view_left_is_removed_first) {
  write_file(scratch / "elsewhere.txt", "not ours");
  // A hard link, and the empty folder of a junction whose making was cut short.
  fs::create_hard_link(fs_path(scratch / "elsewhere.txt"), fs_path(in_work("input.txt")));
  fs::create_directory(fs_path(in_work("tax_form_files")));
  write_file(in_work("kept.txt"), "a file of an earlier run");
  write_file(in_work("kept/inner.txt"), "a folder that holds something");
  {
    const auto view = folder_view::show(work, ots, {"top.txt"});
    ASSERT_TRUE(view) << view.error();
    // What the clean-up keeps is a file with a single name and a folder that holds something. The
    // second name of elsewhere.txt and the empty folder are gone, and top.txt comes from the new
    // view.
    EXPECT_EQ(list_folder(work), (std::vector<std::string>{"kept", "kept.txt", "top.txt"}));
  }
  EXPECT_EQ(read_file(scratch / "elsewhere.txt"), "not ours");
  EXPECT_EQ(read_file(in_work("kept/inner.txt")), "a folder that holds something");
  // The count is back to 1, so the clean-up removed the extra name and left the file itself in
  // place.
  EXPECT_EQ(entry_info(scratch / "elsewhere.txt").nNumberOfLinks, 1U);
}

TEST_F(folder_view_test, junctions_and_links_left_by_an_earlier_view_are_removed_first) {
  if (!testing::folders_can_be_shown()) {
    GTEST_SKIP() << testing::no_junctions;
  }
  write_file(scratch / "elsewhere/kept.txt", "not ours");
  make_junction(scratch / "elsewhere", in_work("tax_form_files"));
  // The target was never made, so this junction cannot be followed and has to be recognised by
  // what it is.
  make_junction(scratch / "gone", in_work("dangling"));
  // Windows may refuse symbolic links to an ordinary user, so the test goes on without one and
  // says in its failure message whether there was one.
  const bool linked = testing::make_symbolic_link(scratch / "elsewhere/kept.txt", in_work("a.txt"));
  {
    const auto view = folder_view::show(work, ots, {});
    ASSERT_TRUE(view) << view.error();
    EXPECT_TRUE(list_folder(work).empty()) << (linked ? "with a symbolic link" : "");
  }
  // The junction had to go without its target being emptied through it.
  EXPECT_EQ(list_folder(scratch / "elsewhere"), std::vector<std::string>{"kept.txt"});
}

TEST_F(folder_view_test, entries_that_cannot_be_linked_so_are_left_out) {
  write_file(inside(ots, "read-only.txt"), "fixed");
  ASSERT_NE(
      ::SetFileAttributesW(fs_path(inside(ots, "read-only.txt")).c_str(), FILE_ATTRIBUTE_READONLY),
      0);
  std::vector<std::string> expected{"top.txt"};
  // The folder goes to the front because it is asked for first and also sorts before top.txt, so
  // one list serves for both linked() and the folder listing.
  if (testing::folders_can_be_shown()) {
    expected.insert(expected.begin(), "tax_form_files");
  }
  {
    // A read-only file, whose second name could not be removed; a name the source lacks; and a
    // folder where the file system makes no junctions.
    const auto view =
        folder_view::show(work, ots, {"tax_form_files", "read-only.txt", "gone", "top.txt"});
    ASSERT_TRUE(view) << view.error();
    EXPECT_EQ(view->linked(), expected);
    EXPECT_EQ(list_folder(work), expected);
  }
  EXPECT_TRUE(list_folder(work).empty());
}

// NTFS compares names through the system's upper-case table, not by a language's rules.
TEST(same_entry_name, compares_names_as_the_file_systems_do) {
  EXPECT_TRUE(same_entry_name("US_1040_2025.txt", "US_1040_2025.txt"));
  EXPECT_TRUE(same_entry_name("US_1040_2025.txt", "us_1040_2025.TXT"));
  // These names differ in letter case alone, beyond ASCII as well, so folding only A to Z would
  // not be enough.
  EXPECT_TRUE(same_entry_name("Gr\xC3\xBC\xC3\x9F\x65", "GR\xC3\x9C\xC3\x9F\x45"));
  // The sharp s is one character and SS is two. The table maps character by character, so they
  // stay different.
  EXPECT_FALSE(same_entry_name("Gr\xC3\xBC\xC3\x9F\x65", "GR\xC3\x9CSSE"));
  EXPECT_FALSE(same_entry_name("US_1040_2025.txt", "US_1040_2025.txt "));
  // The first letters differ only in case and would match in valid text. One bad byte makes the
  // whole comparison exact.
  EXPECT_FALSE(same_entry_name("a\xFF", "A\xFF")) << "bytes that are not UTF-8 compare exactly";
  EXPECT_TRUE(same_entry_name("a\xFF", "a\xFF"));
}

TEST_F(folder_view_test, failures_carry_the_system_text_and_undo_the_links_made) {
  // A name that the system refuses, after one that was linked.
  EXPECT_EQ(folder_view::show(work, ots, {"top.txt", "a*"}).error(), os_error(ERROR_INVALID_NAME));
  EXPECT_TRUE(list_folder(work).empty());
  // A count of 1 shows that the hard link made for the first name was really taken back when the
  // second name failed.
  EXPECT_EQ(entry_info(inside(ots, "top.txt")).nNumberOfLinks, 1U);
  if (!testing::folders_can_be_shown()) {
    GTEST_SKIP() << testing::no_junctions;
  }
  // The junction leads to a real folder, yet it is refused as a work folder in the same way as a
  // file would be.
  make_junction(work, scratch / "junction-work");
  EXPECT_EQ(folder_view::show(scratch / "junction-work", ots, {"top.txt"}).error(),
            os_error(codes.file_listed_as_folder));
}

TEST_F(folder_view_test, the_folder_cannot_be_moved_while_it_shows_the_view) {
  const auto view = folder_view::show(work, ots, {"top.txt"});
  ASSERT_TRUE(view) << view.error();
  // MoveFileW returns 0 when it fails. The view has to be alive at this point, since it is what
  // keeps the folder from being moved.
  EXPECT_EQ(::MoveFileW(fs_path(work).c_str(), fs_path(scratch / "moved").c_str()), 0);
  EXPECT_EQ(read_file(in_work("top.txt")), "at the top");
}

} // namespace
} // namespace quillix
