/*
 * Checks what becomes of a file's old content when a save that rewrites it in place is cut short.
 * A setup object points the data folder into a scratch folder, and a forked child keeps a copy and
 * leaves the file torn. In the parent, restore_interrupted_saves then has to put the old content
 * back, leave the file alone or say why it cannot. The outcome is read from the returned messages,
 * the file's content and the names left in the folder of copies.
 */
#include "platform/in_place_copy.posix.hpp"
#include "platform/interrupted_saves.hpp"
#include "test_support.hpp"

#include <array>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::list_folder;
using testing::read_file;
using testing::scratch_folder;
using testing::write_file;

// A data folder of the test's own, and a return in it to save.
struct saves_setup {
  // Members are built in this order: the paths below need the scratch folder, and the environment
  // variable has to be set before a copy is kept.
  scratch_folder scratch;
  std::string copies = scratch / "data/quillix/in-place-saves";
  std::string file = scratch / "return.txt";
  testing::scoped_env data{"XDG_DATA_HOME", scratch / "data"};

  saves_setup() { write_file(file, "old content\n", 0600); }

  struct stat info() const {
    struct stat found {};
    EXPECT_EQ(::stat(file.c_str(), &found), 0);
    return found;
  }

  // Keeps a copy of the old content in a child process that then ends without forgetting it, as
  // a program ended during a rewrite does, leaving `torn` as the file's content.
  void interrupt_with(const std::string& torn) const {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The _exit below runs no destructors, so the child neither drops its copy nor removes the
    // scratch folder it shares with the parent. Its exit code carries the result back, because a
    // test failure recorded in the child would not reach the parent.
    if (child == 0) {
      auto copy = posix::in_place_copy::keep(file, info(), "old content\n");
      const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC);
      const bool torn_written =
          fd >= 0 && ::write(fd, torn.data(), torn.size()) == static_cast<ssize_t>(torn.size());
      ::_exit(copy && torn_written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
};

TEST(interrupted_saves, the_old_content_is_put_back_and_the_copy_forgotten) {
  const saves_setup setup;
  setup.interrupt_with("new conte");
  ASSERT_EQ(list_folder(setup.copies).size(), 1U);
  EXPECT_EQ(restore_interrupted_saves(),
            std::vector<std::string>{"Put back " + setup.file +
                                     " as it was before a save into it was interrupted."});
  EXPECT_EQ(read_file(setup.file), "old content\n");
  EXPECT_TRUE(list_folder(setup.copies).empty());
  EXPECT_TRUE(restore_interrupted_saves().empty()) << "put back once";
}

TEST(interrupted_saves, a_copy_is_private_and_a_finished_rewrite_keeps_none) {
  const saves_setup setup;
  auto copy = posix::in_place_copy::keep(setup.file, setup.info(), "old content\n");
  ASSERT_TRUE(copy) << copy.error();
  const auto names = list_folder(setup.copies);
  ASSERT_EQ(names.size(), 1U);
  struct stat kept {};
  ASSERT_EQ(::stat((setup.copies + "/" + names.front()).c_str(), &kept), 0);
  EXPECT_EQ(kept.st_mode & 07777, 0600U);
  struct stat folder {};
  ASSERT_EQ(::stat(setup.copies.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 07777, 0700U);
  copy->forget();
  EXPECT_TRUE(list_folder(setup.copies).empty());
}

// The copy object lives until the end of the test, so the restore meets a copy still in use: it
// must give no message, write nothing to the file and leave the copy in its folder.
TEST(interrupted_saves, a_copy_that_a_save_holds_is_left_alone) {
  const saves_setup setup;
  auto copy = posix::in_place_copy::keep(setup.file, setup.info(), "old content\n");
  ASSERT_TRUE(copy) << copy.error();
  write_file(setup.file, "new content being written\n", 0600);
  EXPECT_TRUE(restore_interrupted_saves().empty());
  EXPECT_EQ(read_file(setup.file), "new content being written\n");
  EXPECT_EQ(list_folder(setup.copies).size(), 1U);
}

TEST(interrupted_saves, a_file_replaced_or_saved_again_since_keeps_its_newer_content) {
  const saves_setup setup;
  // Saved again later by another program, in place.
  setup.interrupt_with("newer, saved later\n");
  // An hour ahead makes the file's times differ from those of the interrupted write, even if both
  // fall in the same clock tick.
  const std::array<timespec, 2> later{timespec{::time(nullptr) + 3600, 0},
                                      timespec{::time(nullptr) + 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, setup.file.c_str(), later.data(), 0), 0);
  EXPECT_TRUE(restore_interrupted_saves().empty());
  EXPECT_EQ(read_file(setup.file), "newer, saved later\n");
  // Replaced by another file, or removed.
  setup.interrupt_with("torn");
  fs::remove(setup.file);
  write_file(setup.file, "another file\n", 0600);
  // The file is moved away after this, so at the restore the copy's path names no file at all.
  setup.interrupt_with("torn");
  fs::rename(setup.file, setup.scratch / "moved.txt");
  EXPECT_TRUE(restore_interrupted_saves().empty());
  EXPECT_EQ(read_file(setup.scratch / "moved.txt"), "torn");
  EXPECT_TRUE(list_folder(setup.copies).empty());
}

TEST(interrupted_saves, a_file_that_cannot_be_written_keeps_its_copy_and_says_why) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root may write any file";
  }
  const saves_setup setup;
  setup.interrupt_with("torn");
  ::chmod(setup.file.c_str(), 0400);
  EXPECT_EQ(restore_interrupted_saves(),
            std::vector<std::string>{"Could not put back " + setup.file +
                                     " as it was before a save into it was interrupted: "
                                     "Permission denied (os error 13)"});
  // The copy is the only place where the old content is still whole, so a failed restore must not
  // delete it.
  EXPECT_EQ(list_folder(setup.copies).size(), 1U);
}

TEST(interrupted_saves, nothing_to_do_without_a_folder_of_copies) {
  const saves_setup setup;
  EXPECT_TRUE(restore_interrupted_saves().empty());
  // Neither a foreign name nor a .copy file with a malformed text may be restored from, reported
  // or deleted.
  write_file(setup.copies + "/not-a-copy.txt", "x");
  write_file(setup.copies + "/bad.copy", "quillix in-place save 1\nnot numbers\n");
  EXPECT_TRUE(restore_interrupted_saves().empty());
  EXPECT_EQ(list_folder(setup.copies), (std::vector<std::string>{"bad.copy", "not-a-copy.txt"}));
}

} // namespace
} // namespace quillix
