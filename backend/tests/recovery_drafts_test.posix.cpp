#include "commands/recovery_drafts.hpp"
#include "scoped_umask.posix.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillix {
namespace {

using testing::inside;
using testing::scratch_folder;

unsigned mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(recovery_drafts, are_kept_for_this_user_alone) {
  const scratch_folder scratch;
  // Even where new files are for everyone to read, a draft holds a return's figures.
  const testing::scoped_umask open_umask(0);
  ::mkdir((scratch / "recovery").c_str(), 0755);
  recovery_drafts drafts(scratch / "recovery");
  ASSERT_TRUE(drafts.write(std::nullopt, "text"));
  EXPECT_EQ(mode_of(scratch / "recovery"), 0700U);
  EXPECT_EQ(mode_of(inside(scratch / "recovery", drafts.own_id())), 0700U);
  EXPECT_EQ(mode_of(inside(scratch / "recovery", drafts.own_id() + "/draft.json")), 0600U);
}

} // namespace
} // namespace quillix
