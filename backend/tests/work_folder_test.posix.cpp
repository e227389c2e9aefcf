/*
 * Checks how `work_folder` treats its folder and the entries in it on POSIX systems, using real
 * modes, owners, links and pipes in scratch folders. Opening must create a folder as 0700 or
 * tighten it to that, and refuse one that another user controls. The hold must exclude another
 * process, and reads and writes must turn down a link or a pipe. Cases with a foreign owner need
 * the right to give entries away and are left out without it.
 */
#include "work_folder_test.hpp"

#include "scoped_umask.posix.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::list_folder;
using testing::open_folder;
using testing::read_file;
using testing::scoped_umask;
using testing::scratch_folder;
using testing::write_file;

// lstat reports a link itself rather than its target. The mask drops the file type and keeps the
// permission, set-id and sticky bits: 040700 becomes 0700.
unsigned mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(work_folder, is_created_private_with_its_parents) {
  scratch_folder scratch;
  // With the mask fixed, a parent made with the default mode comes out as 0777 & ~022 = 0755,
  // whatever mask the tests were started with.
  const scoped_umask mask(022);
  open_folder(scratch / "a/b/work");
  EXPECT_EQ(mode_of(scratch / "a/b/work"), 0700U);
  EXPECT_EQ(mode_of(scratch / "a/b"), 0755U);
}

TEST(work_folder, an_own_folder_that_others_may_read_is_made_private) {
  scratch_folder scratch;
  // 0500 lacks the owner's write bit, so opening has to add bits as well as take them away.
  for (const unsigned mode : {0755U, 0750U, 0711U, 0500U}) {
    fs::create_directory(scratch / "work");
    ::chmod((scratch / "work").c_str(), mode);
    open_folder(scratch / "work");
    EXPECT_EQ(mode_of(scratch / "work"), 0700U) << std::oct << mode;
    fs::remove(scratch / "work");
  }
}

TEST(work_folder, a_folder_that_others_control_is_refused) {
  scratch_folder scratch;
  // Mode 0700 on the target leaves the link itself as the only ground for refusal; the foreign
  // folder gets the same mode so that only its owner counts.
  fs::create_directory(scratch / "target");
  ::chmod((scratch / "target").c_str(), 0700);
  fs::create_directory_symlink(scratch / "target", scratch / "link");
  fs::create_directory(scratch / "foreign");
  ::chmod((scratch / "foreign").c_str(), 0700);
  // Only root can give a folder away; as another user that case cannot be set up.
  const bool foreign = ::chown((scratch / "foreign").c_str(), 65534, 65534) == 0;
  fs::create_directory(scratch / "open");
  ::chmod((scratch / "open").c_str(), 0777);
  fs::create_directory(scratch / "group");
  ::chmod((scratch / "group").c_str(), 0720);
  write_file(scratch / "file", "x");
  const std::pair<const char*, const char*> cases[] = {
      {"link", "is a symbolic link"},         {"foreign", "is owned by another user, nobody"},
      {"open", "is writable by other users"}, {"group", "is writable by other users"},
      {"file", "is not a directory"},
  };
  for (const auto& [name, reason] : cases) {
    if (std::string_view(name) == "foreign" && !foreign) {
      continue;
    }
    EXPECT_EQ(work_folder::open(scratch / name).error(), reason) << name;
  }
  EXPECT_EQ(mode_of(scratch / "open"), 0777U) << "a refused folder is left as it was";
}

TEST(work_folder, the_hold_keeps_other_processes_out_too) {
  scratch_folder scratch;
  auto first = open_folder(scratch / "work");
  ASSERT_TRUE(first.hold(0ms));
  auto second = open_folder(scratch / "work");

  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The child opens the folder anew and ends with _exit, so it runs none of the destructors or
    // later tests copied from the parent. Status 0 means that it opened the folder and was refused
    // the hold.
    auto theirs = work_folder::open(scratch / "work");
    ::_exit(theirs && !theirs->hold(100ms) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(other, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process got it too";

  { const work_folder released = std::move(first); }
  // Moving `first` into a block of its own ends the hold at the closing brace, so no waiting time
  // is needed.
  EXPECT_TRUE(second.hold(0ms));
}

TEST(work_folder, links_and_devices_in_the_folder_are_never_followed_or_waited_for) {
  scratch_folder scratch;
  const std::string work = scratch / "work";
  auto folder = open_folder(work);
  write_file(scratch / "elsewhere.txt", "not ours to change");
  fs::create_symlink(scratch / "elsewhere.txt", work + "/input.txt");
  fs::create_symlink(scratch / "elsewhere.txt", work + "/input_out.txt");
  // A plain open of a pipe with no other end blocks, so a call that waited for one would hang the
  // test.
  ASSERT_EQ(::mkfifo((work + "/pipe.txt").c_str(), 0600), 0);
  EXPECT_EQ(folder.write_file("input.txt", "return").error(), symbolic_link_text);
  EXPECT_EQ(folder.read_file("input_out.txt").error(), symbolic_link_text);
  EXPECT_EQ(folder.write_file("pipe.txt", "return").error(), not_regular_file_text);
  EXPECT_EQ(folder.read_file("pipe.txt").error(), not_regular_file_text);
  EXPECT_EQ(read_file(scratch / "elsewhere.txt"), "not ours to change");
}

TEST(work_folder, what_another_user_put_in_its_place_is_named_with_the_owner) {
  scratch_folder scratch;
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root can give an entry to another user";
  }
  fs::create_directory(scratch / "folder");
  ::chmod((scratch / "folder").c_str(), 0700);
  write_file(scratch / "file", "x");
  fs::create_symlink(scratch / "file", scratch / "link");
  ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), 0600), 0);
  for (const char* name : {"folder", "file", "link", "pipe"}) {
    // lchown changes the link itself, not its target. The owner must be reported ahead of the kind
    // of entry, so all four names give the same text.
    ASSERT_EQ(::lchown((scratch / name).c_str(), 65534, 65534), 0);
    EXPECT_EQ(work_folder::open(scratch / name).error(), "is owned by another user, nobody")
        << name;
    // A user whom the system knows by number only.
    ASSERT_EQ(::lchown((scratch / name).c_str(), 54321, 54321), 0);
    EXPECT_EQ(work_folder::open(scratch / name).error(), "is owned by another user, user 54321")
        << name;
  }
}

} // namespace
} // namespace quillix
