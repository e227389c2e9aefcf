/*
 * Checks the behaviour of work_folder that does not depend on the system: opening, the exclusive
 * hold, and writing, reading and removing files by name. The tests build a fresh scratch_folder,
 * open a work folder inside it and compare the outcome with what is really on disk. Errors are
 * compared as exact texts; where the system words the reason, os_error turns an entry of codes
 * into the expected text, so one expectation serves several systems.
 */
#include "work_folder_test.hpp"

#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::codes;
using testing::list_folder;
using testing::open_folder;
using testing::os_error;
using testing::read_file;
using testing::scratch_folder;
using testing::write_file;

TEST(work_folder, is_created_with_its_parents) {
  scratch_folder scratch;
  open_folder(scratch / "a/b/work");
  EXPECT_TRUE(fs::is_directory(testing::fs_path(scratch / "a/b/work")));
  EXPECT_TRUE(work_folder::open(scratch / "a/b/work")) << "an existing own folder is fine";
  write_file(scratch / "file", "x");
  // A plain file in the place of a parent gives the system's own error; a plain file at the final
  // path gives a fixed text instead.
  EXPECT_EQ(work_folder::open(scratch / "file/work").error(), os_error(codes.file_as_folder));
  EXPECT_EQ(work_folder::open(scratch / "file").error(), "is not a directory");
}

TEST(work_folder, one_holder_at_a_time) {
  scratch_folder scratch;
  auto first = open_folder(scratch / "work");
  ASSERT_TRUE(first.hold(0ms));
  auto second = open_folder(scratch / "work");
  // Both objects live in this one process, so the hold must tell two openings apart, not just two
  // processes.
  EXPECT_EQ(second.hold(100ms).error(), folder_busy_text);
  { const work_folder released = std::move(first); }
  // With a wait of 0ms this passes only if the hold is free already.
  EXPECT_TRUE(second.hold(0ms));
}

TEST(work_folder, files_are_written_read_and_removed_by_name) {
  scratch_folder scratch;
  const std::string work = scratch / "work";
  auto folder = open_folder(work);
  ASSERT_TRUE(folder.write_file("input.txt", "first, longer content"));
  // The second text is shorter on purpose: without truncation the tail of the first would remain
  // in the file.
  ASSERT_TRUE(folder.write_file("input.txt", "second"));
  EXPECT_EQ(read_file(testing::inside(work, "input.txt")), "second");
  EXPECT_EQ(folder.read_file("input.txt").value(), "second");
  // A missing file is a success without content, unlike the folder below, which is an error.
  EXPECT_EQ(folder.read_file("missing.txt").value(), std::nullopt);
  EXPECT_TRUE(folder.remove_file("input.txt"));
  EXPECT_TRUE(folder.remove_file("input.txt")) << "a missing file is fine";
  fs::create_directory(testing::fs_path(testing::inside(work, "folder_out.txt")));
  EXPECT_EQ(folder.remove_file("folder_out.txt").error(), os_error(codes.folder_removed_as_file));
  EXPECT_EQ(folder.read_file("folder_out.txt").error(), os_error(codes.folder_read_as_file));
}

TEST(work_folder, a_nul_in_a_name_is_refused) {
  scratch_folder scratch;
  auto folder = open_folder(scratch / "work");
  // The length of 10 counts 5 characters, the NUL and 4 more; without it the string would end at
  // "a.txt".
  const std::string name("a.txt\0.bak", 10);
  EXPECT_EQ(folder.write_file(name, "x").error(), nul_in_path_text);
  EXPECT_EQ(folder.read_file(name).error(), nul_in_path_text);
  EXPECT_EQ(folder.remove_file(name).error(), nul_in_path_text);
  EXPECT_EQ(work_folder::open(scratch / std::string("w\0x", 3)).error(), nul_in_path_text);
  // Had a call cut the name at the NUL, "a.txt" would be listed here.
  EXPECT_TRUE(list_folder(scratch / "work").empty());
}

} // namespace
} // namespace quillix
