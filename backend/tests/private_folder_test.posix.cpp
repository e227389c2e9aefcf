/*
 * Checks make_private_folder and private_data_folder on real folders and reads the permission bits
 * back from the file system. The umask and the environment variables are set through scoped
 * helpers, so each test states the surroundings its result depends on.
 */
#include "platform/private_folder.hpp"
#include "scoped_umask.posix.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::scratch_folder;

unsigned mode_of(const std::string& path) {
  // lstat looks at a link itself, not at its target. The mask drops the file type and keeps the
  // permission, set-id and sticky bits.
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(private_folder, is_made_for_this_user_alone_with_its_parents) {
  scratch_folder scratch;
  // Under this umask a plain mkdir would give 0755, so 0700 has to come from the function.
  const testing::scoped_umask usual(022);
  ASSERT_TRUE(make_private_folder(scratch / "share/quillix"));
  EXPECT_EQ(mode_of(scratch / "share/quillix"), 0700U);
  EXPECT_EQ(mode_of(scratch / "share"), 0700U);
  // One that the view made earlier, open to everyone to read.
  ::chmod((scratch / "share/quillix").c_str(), 0755);
  ASSERT_TRUE(make_private_folder(scratch / "share/quillix"));
  EXPECT_EQ(mode_of(scratch / "share/quillix"), 0700U);
}

TEST(private_folder, what_is_not_an_own_folder_is_refused) {
  scratch_folder scratch;
  testing::write_file(scratch / "file", "x");
  fs::create_directory(scratch / "real");
  fs::create_directory_symlink(scratch / "real", scratch / "link");
  fs::create_directory(scratch / "foreign");
  // Giving a folder away needs privileges. For an ordinary user chown fails, and the check of a
  // foreign owner is left out.
  const bool foreign = ::chown((scratch / "foreign").c_str(), 65534, 65534) == 0;
  EXPECT_EQ(make_private_folder(scratch / "file").error(), "is not a directory");
  EXPECT_EQ(make_private_folder(scratch / "link").error(), symbolic_link_text);
  if (foreign) {
    EXPECT_EQ(make_private_folder(scratch / "foreign").error(), "is owned by another user");
  }
}

TEST(private_folder, the_data_folder_follows_xdg_data_home_else_the_home_folder) {
  scratch_folder scratch;
  {
    const testing::scoped_env data("XDG_DATA_HOME", scratch / "data");
    EXPECT_EQ(private_data_folder().value(), scratch / "data/quillix");
    EXPECT_EQ(mode_of(scratch / "data/quillix"), 0700U);
  }
  const testing::scoped_env home("HOME", scratch / "home");
  // A relative value counts like an unset one: both lead to the home folder.
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>("relative/data")}) {
    const testing::scoped_env data("XDG_DATA_HOME", value);
    EXPECT_EQ(private_data_folder().value(), scratch / "home/.local/share/quillix");
  }
}

} // namespace
} // namespace quillix
