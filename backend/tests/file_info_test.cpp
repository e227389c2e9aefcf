/*
 * Checks file_info_of, which describes one path, and folder_files, which lists the regular files
 * of a folder. The tests create entries, set their modification times explicitly and then compare
 * what is reported. Listings are sorted before they are compared, as a file system may give names
 * in an order of its own. names_listed is defined here for the tests of the single systems too,
 * which use it where names alone matter.
 */
#include "file_info_test.hpp"

#include "platform/file_info.hpp"
#include "platform/files.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <tuple>

namespace quillix {

// Success and failure come back in one string, so a test can compare either with one check. An
// empty listing gives an empty string.
std::string testing::names_listed(const std::string& folder) {
  const auto files = folder_files(folder);
  if (!files) {
    return files.error();
  }
  std::vector<std::string> names;
  for (const folder_file& file : *files) {
    names.push_back(file.name);
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : " ") + name;
  }
  return text;
}

namespace {

namespace fs = std::filesystem;
using testing::codes;
using testing::os_error;
using testing::scratch_folder;
using testing::set_modified_time;
using testing::write_file;

// The listing as (name, seconds, nanoseconds, size), sorted, for comparing whole.
using listed_file = std::tuple<std::string, std::int64_t, std::int64_t, std::uint64_t>;
std::vector<listed_file> listed(const std::string& folder) {
  const auto files = folder_files(folder);
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
  // that returns one. The streamed error is evaluated only when the check fails.
  EXPECT_TRUE(files) << files.error();
  std::vector<listed_file> out;
  // After a failed listing this loops over an empty list instead of reaching for a value that is
  // not there.
  for (const folder_file& file : files.value_or(std::vector<folder_file>{})) {
    out.emplace_back(file.name, file.modified.seconds, file.modified.nanoseconds, file.size);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(file_info, tells_when_a_file_was_modified_its_size_and_that_it_is_no_folder) {
  scratch_folder scratch;
  write_file(scratch / "return.txt", "L1 850\n");
  // The fraction is a multiple of 100 because Windows keeps file times in steps of 100
  // nanoseconds.
  set_modified_time(scratch / "return.txt", 1767500000, 123456700);
  const auto info = file_info_of(scratch / "return.txt");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->modified.seconds, 1767500000);
  EXPECT_EQ(info->modified.nanoseconds, 123456700);
  EXPECT_EQ(info->size, 7U);
  EXPECT_FALSE(info->folder);
}

TEST(file_info, tells_a_folder_by_its_kind) {
  scratch_folder scratch;
  fs::create_directory(testing::fs_path(scratch / "2025"));
  // The size of a folder is left unchecked below, since it depends on the file system.
  set_modified_time(scratch / "2025", 1767400000, 900);
  const auto info = file_info_of(scratch / "2025");
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->folder);
  EXPECT_EQ(info->modified.seconds, 1767400000);
  EXPECT_EQ(info->modified.nanoseconds, 900);
}

TEST(file_info, tells_nothing_where_nothing_stands) {
  scratch_folder scratch;
  write_file(scratch / "file.txt", "x");
  // A missing entry, a missing parent, a file used as a folder, an empty path and a NUL all give
  // the same empty result. Cut off at its NUL, the last path would name file.txt, which exists.
  for (const std::string& path :
       {scratch / "none", scratch / "none/below", scratch / "file.txt/below", std::string(),
        std::string(scratch / "file.txt") + std::string(1, '\0')}) {
    EXPECT_FALSE(file_info_of(path)) << path;
  }
}

TEST(file_info, lists_the_regular_files_of_a_folder_with_their_times_and_sizes) {
  scratch_folder scratch;
  const std::string folder = scratch / "2025";
  write_file(testing::inside(folder, "US_1040.txt"), "Title: US 1040\n");
  write_file(testing::inside(folder, "empty.txt"), "");
  write_file(testing::inside(folder, ".hidden"), "kept by the listing");
  // Neither a folder nor what lies in one is a file of this folder.
  write_file(testing::inside(folder, "older/US_1040.txt"), "last year");
  fs::create_directory(testing::fs_path(testing::inside(folder, "empty folder")));
  // Times are set after the writes, because writing a file renews its modification time.
  set_modified_time(testing::inside(folder, "US_1040.txt"), 1767500000, 100);
  set_modified_time(testing::inside(folder, "empty.txt"), 1000000000, 999999900);
  set_modified_time(testing::inside(folder, ".hidden"), 1767500001, 0);
  // The order is by byte value: "." (0x2E) before "U" (0x55) before "e" (0x65). The sizes are the
  // lengths of the texts written above, such as 15 for the title with its line end.
  EXPECT_EQ(listed(folder), (std::vector<listed_file>{
                                {".hidden", 1767500001, 0, 19},
                                {"US_1040.txt", 1767500000, 100, 15},
                                {"empty.txt", 1000000000, 999999900, 0},
                            }));
}

TEST(file_info, lists_nothing_in_an_empty_folder) {
  scratch_folder scratch;
  EXPECT_TRUE(listed(scratch.path()).empty());
}

TEST(file_info, lists_names_outside_ascii_as_utf8) {
  scratch_folder scratch;
  const std::string folder = scratch / "Steuer \xE2\x82\xAC";
  // The last character takes four bytes in UTF-8 and two units in UTF-16, so a name converted unit
  // by unit would come back wrong.
  write_file(testing::inside(folder, "Gr\xC3\xBC\xC3\x9F\x65 \xF0\x9F\x98\x80.txt"), "ok");
  const auto files = folder_files(folder);
  ASSERT_TRUE(files) << files.error();
  ASSERT_EQ(files->size(), 1U);
  EXPECT_EQ(files->front().name, "Gr\xC3\xBC\xC3\x9F\x65 \xF0\x9F\x98\x80.txt");
  EXPECT_EQ(files->front().size, 2U);
}

TEST(file_info, a_listing_fails_with_the_system_text) {
  scratch_folder scratch;
  write_file(scratch / "file.txt", "x");
  // A missing last part and a missing folder on the way have codes of their own, which Windows
  // tells apart. The path with a NUL gets the fixed text instead of a system one; cut off, it
  // would name the scratch folder, which can be listed.
  const std::pair<std::string, std::string> cases[] = {
      {scratch / "none", os_error(codes.missing_file)},
      {scratch / "none/deeper", os_error(codes.missing_folder)},
      {scratch / "file.txt", os_error(codes.file_listed_as_folder)},
      {scratch / "file.txt/below", os_error(codes.file_as_folder)},
      {scratch.path() + std::string(1, '\0'), std::string(nul_in_path_text)},
  };
  for (const auto& [path, message] : cases) {
    const auto files = folder_files(path);
    ASSERT_FALSE(files) << path;
    EXPECT_EQ(files.error(), message) << path;
  }
}

} // namespace
} // namespace quillix
