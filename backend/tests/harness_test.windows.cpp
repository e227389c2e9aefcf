/*
 * Registers the same four harness tests that harness_test.posix.cpp runs, and skips each one with
 * its reason, so that a Windows run lists them as skipped instead of lacking them. A test added or
 * renamed there needs its counterpart here to keep the lists alike.
 */
#include "harness_test.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

TEST(harness, the_work_folder_is_this_users_own) {
  GTEST_SKIP() << testing::per_user_temp_folder;
}

TEST(harness, kept_results_take_the_returns_permission_bits) {
  GTEST_SKIP() << "Windows files have no permission bits: kept results take the permissions that "
                  "their folder passes on, as the return did";
}

TEST(harness, a_save_keeps_the_access_control_list_and_extended_attributes) {
  GTEST_SKIP() << "a Windows file's permissions come from its folder, and it has no extended "
                  "attributes of users; the save keeps the attributes files_test names";
}

TEST(harness, an_own_file_in_a_folder_this_user_cannot_write_is_saved) {
  GTEST_SKIP() << "Windows lets no one replace a file in a folder that refuses them new files, "
                  "nor tells such a folder apart under Wine";
}

} // namespace
} // namespace quillix
