/*
 * Keeps the names of the two POSIX permission and file name tests in a Windows run, where each
 * reports itself as skipped with its reason.
 */
#include <gtest/gtest.h>

namespace quillix {
namespace {

TEST(folder_commands, a_folder_this_user_may_not_list_fails_saying_so) {
  GTEST_SKIP() << "Windows folders have no permission bits to take away: whom a folder refuses "
                  "is its access control list's matter, which Wine does not enforce";
}

TEST(folder_commands, names_that_are_not_utf8_are_left_out) {
  GTEST_SKIP() << "Windows keeps names as UTF-16 text, which the listing always reads as UTF-8 "
                  "(an unpaired surrogate as U+FFFD)";
}

} // namespace
} // namespace quillix
