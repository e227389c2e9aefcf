/*
 * Checks the same rules for links as the POSIX tests, with the links that Windows offers. Symbolic
 * links may be refused to an account, so the first one in a test decides whether the test is
 * skipped. A junction, which needs no such right, serves for listing a folder through a link.
 * Paths go through fs_path before they reach std::filesystem or the junction call.
 */
#include "file_info_test.hpp"

#include "platform/file_info.hpp"
#include "platform/junction.windows.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::fs_path;
using testing::names_listed;
using testing::scratch_folder;
using testing::write_file;

TEST(file_info, follows_links_to_what_they_lead_to) {
  scratch_folder scratch;
  write_file(scratch / "real/return.txt", "twelve bytes");
  // 4200 nanoseconds are 42 ticks of 100 nanoseconds, the step of Windows file times. A value such
  // as 42 could not be stored exactly.
  testing::set_modified_time(scratch / "real/return.txt", 1767500000, 4200);
  if (!testing::make_symbolic_link(scratch / "real/return.txt", scratch / "linked.txt")) {
    GTEST_SKIP() << testing::no_symbolic_links;
  }
  // Once the first link has been made, the right to make links is there, so a failure from here on
  // is a real one.
  ASSERT_TRUE(testing::make_symbolic_link(scratch / "real", scratch / "linked folder"));
  ASSERT_TRUE(testing::make_symbolic_link(scratch / "none", scratch / "dangling"));
  const auto file = file_info_of(scratch / "linked.txt");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size, 12U);
  EXPECT_EQ(file->modified.seconds, 1767500000);
  EXPECT_EQ(file->modified.nanoseconds, 4200);
  EXPECT_FALSE(file->folder);
  const auto folder = file_info_of(scratch / "linked folder");
  ASSERT_TRUE(folder);
  EXPECT_TRUE(folder->folder);
  EXPECT_FALSE(file_info_of(scratch / "dangling"));
}

TEST(file_info, a_listing_gives_a_link_to_a_file_as_that_file_under_the_links_name) {
  scratch_folder scratch;
  write_file(scratch / "elsewhere/return.txt", "twelve bytes");
  testing::set_modified_time(scratch / "elsewhere/return.txt", 1767500000, 4200);
  fs::create_directory(fs_path(scratch / "2025"));
  // The folder 2025 has to exist first, as the link is an entry in it.
  if (!testing::make_symbolic_link(scratch / "elsewhere/return.txt",
                                   scratch / "2025/US_1040.txt")) {
    GTEST_SKIP() << testing::no_symbolic_links;
  }
  const auto files = folder_files(scratch / "2025");
  ASSERT_TRUE(files) << files.error();
  ASSERT_EQ(files->size(), 1U);
  // The listing takes the name from the link, but the twelve bytes and the time from the file it
  // leads to.
  EXPECT_EQ(files->front().name, "US_1040.txt");
  EXPECT_EQ(files->front().size, 12U);
  EXPECT_EQ(files->front().modified.seconds, 1767500000);
  EXPECT_EQ(files->front().modified.nanoseconds, 4200);
}

TEST(file_info, a_listing_leaves_out_what_is_no_regular_file) {
  // Windows folders hold no pipes or sockets: links to folders and links to nothing remain.
  scratch_folder scratch;
  const std::string folder = scratch / "2025";
  write_file(testing::inside(folder, "US_1040.txt"), "x");
  fs::create_directory(fs_path(testing::inside(folder, "sub")));
  if (!testing::make_symbolic_link(testing::inside(folder, "sub"),
                                   testing::inside(folder, "link to folder"))) {
    GTEST_SKIP() << testing::no_symbolic_links;
  }
  // The target is absent on purpose: the listing has to pass over the link without failing.
  ASSERT_TRUE(testing::make_symbolic_link(testing::inside(folder, "none"),
                                          testing::inside(folder, "dangling")));
  EXPECT_EQ(names_listed(folder), "US_1040.txt");
}

TEST(file_info, a_folder_is_listed_through_a_link_to_it) {
  // Skips before any set-up where the system cannot provide junctions.
  if (!testing::folders_can_be_shown()) {
    GTEST_SKIP() << testing::no_junctions;
  }
  scratch_folder scratch;
  write_file(scratch / "real/US_1040.txt", "x");
  // make_junction answers with a Windows error code, where zero means success. The braces give
  // NO_ERROR the same unsigned type, so the comparison does not mix signs.
  ASSERT_EQ(windows::make_junction(fs_path(scratch / "linked").wstring(),
                                   fs_path(scratch / "real").wstring()),
            DWORD{NO_ERROR});
  EXPECT_EQ(names_listed(scratch / "linked"), "US_1040.txt");
}

TEST(file_info, a_folder_this_user_may_not_read_or_search_fails_the_listing) {
  // The test keeps its name here and reports the reason for the skip, so the gap shows in the
  // results.
  GTEST_SKIP() << "Windows folders have no permission bits to take away: whom a folder refuses "
                  "is its access control list's matter, which Wine does not enforce";
}

} // namespace
} // namespace quillix
