/*
 * Fixes the exact error texts on POSIX, which come from the C library's English messages and Linux
 * error numbers.
 */
#include "platform/error_text.hpp"

#include <cerrno>
#include <gtest/gtest.h>

namespace quillix {
namespace {

TEST(error_text, system_errors_read_as_description_then_code) {
  EXPECT_EQ(system_error_text(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(system_error_text(EACCES), "Permission denied (os error 13)");
  EXPECT_EQ(system_error_text(EISDIR), "Is a directory (os error 21)");
  EXPECT_EQ(system_error_text(EFBIG), "File too large (os error 27)");
}

TEST(error_text, last_error_reads_errno) {
  // Set directly before the call, since other library calls may change errno.
  errno = ENOTDIR;
  EXPECT_EQ(last_error_text(), "Not a directory (os error 20)");
}

} // namespace
} // namespace quillix
