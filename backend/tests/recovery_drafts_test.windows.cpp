/*
 * Registers the draft privacy test under its POSIX name on Windows too, where it only reports a
 * skip.
 */
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

TEST(recovery_drafts, are_kept_for_this_user_alone) {
  GTEST_SKIP() << "the local application data folder lies in the user's profile, which others "
                  "cannot enter, and Windows files have no permission bits to tighten";
}

} // namespace
} // namespace quillix
