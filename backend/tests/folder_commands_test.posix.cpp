/*
 * Covers list_folder where POSIX permission bits and raw byte file names decide the outcome.
 */
#include "commands/commands.hpp"
#include "test_support.hpp"
#include "unprivileged_user.posix.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillix {
namespace {

using testing::scratch_folder;
using testing::write_file;

TEST(folder_commands, a_folder_this_user_may_not_list_fails_saying_so) {
  scratch_folder scratch;
  ::chmod(scratch.path().c_str(), 0711);
  write_file(scratch / "closed/US_1040_2025.txt", "x");
  ::chmod((scratch / "closed").c_str(), 0311);
  const std::string closed = scratch / "closed";
  // Mode 0311 lets even the owner enter the folder but not read its names. Root would pass that
  // check, hence the other user; the outcome comes back as text to compare.
  EXPECT_EQ(testing::as_unprivileged_user([&] {
              const auto listing = list_folder(closed);
              return listing ? std::string("listed") : listing.error();
            }),
            "Could not list folder " + closed + ": " + testing::os_error(EACCES));
}

TEST(folder_commands, names_that_are_not_utf8_are_left_out) {
  scratch_folder scratch;
  // 0xE9 opens a three-byte UTF-8 sequence, but '.' cannot continue it.
  write_file(scratch / "caf\xE9.txt", "Latin-1 name");
  write_file(scratch / "US_1040_2025.txt", "x");
  const auto listing = list_folder(scratch.path());
  ASSERT_SUCCEEDS(listing);
  ASSERT_EQ(listing->entries.size(), 1U);
  EXPECT_EQ(listing->entries.front().name, "US_1040_2025.txt");
}

} // namespace
} // namespace quillix
