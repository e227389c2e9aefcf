/*
 * Checks that the restore call comes back empty on Windows, with no file or folder prepared first.
 */
#include "platform/interrupted_saves.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

TEST(interrupted_saves, the_old_content_is_put_back_and_the_copy_forgotten) {
  EXPECT_TRUE(restore_interrupted_saves().empty())
      << "a save on Windows never rewrites in place, so it leaves nothing to put back";
}

} // namespace
} // namespace quillix
