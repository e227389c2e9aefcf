/*
 * Fills a real scratch folder, calls list_folder on it, and checks names, times, sizes, order and
 * failure messages. Successful listings are flattened into plain vectors, so that one comparison
 * covers content, order and the absence of extra entries. ASSERT_SUCCEEDS has to come before a
 * listing is dereferenced, because it ends the test on a failure.
 */
#include "commands/commands.hpp"
#include "platform/files.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <tuple>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::codes;
using testing::inside;
using testing::os_error;
using testing::scratch_folder;
using testing::set_modified_time;
using testing::write_file;

// The entries of a listing as (name, ms, ns, size), in the order given.
using entry_fields = std::tuple<std::string, std::int64_t, std::string, std::uint64_t>;
std::vector<entry_fields> fields_of(const FolderListResult& listing) {
  std::vector<entry_fields> out;
  for (const FolderEntry& entry : listing.entries) {
    out.emplace_back(entry.name, entry.modified_ms, entry.modified_ns, entry.size);
  }
  return out;
}

std::vector<std::string> names_of(const FolderListResult& listing) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : listing.entries) {
    names.push_back(entry.name);
  }
  return names;
}

TEST(folder_commands, lists_each_file_with_its_time_to_the_nanosecond_and_its_size) {
  scratch_folder scratch;
  write_file(scratch / "US_1040_2025.txt", "Title: US 1040\n");
  write_file(scratch / "CA_540_2025.txt", "");
  // Times are set after the files are written, as a write would move them. 1767500000 s and
  // 123456700 ns become 1767500000123 ms, with the remaining 456700 ns dropped, while the text
  // keeps all digits: a double would round that number.
  set_modified_time(scratch / "US_1040_2025.txt", 1767500000, 123456700);
  set_modified_time(scratch / "CA_540_2025.txt", 1767400000, 0);
  const auto listing = list_folder(scratch.path());
  ASSERT_SUCCEEDS(listing);
  EXPECT_EQ(fields_of(*listing), (std::vector<entry_fields>{
                                     {"CA_540_2025.txt", 1767400000000, "1767400000000000000", 0},
                                     {"US_1040_2025.txt", 1767500000123, "1767500000123456700", 15},
                                 }));
}

TEST(folder_commands, sorts_names_by_their_bytes_and_leaves_out_hidden_files_and_folders) {
  scratch_folder scratch;
  // Byte order puts capitals before small letters and any non-ASCII name after both; a
  // case-blind or a language's order would not.
  for (const char* name :
       {"alpha.txt", "Zeta.txt", "\xC3\x84rger.txt", "_draft.txt", "US_1040_2025_out.txt", "10.txt",
        "9.txt", ".hidden.txt", ".quillix-abcd1234", ".US_1040_2025.txt~"}) {
    // Three of the ten names start with a dot and must go, which leaves seven. "10.txt" precedes
    // "9.txt" because '1' is a smaller byte than '9', and '_' (0x5F) falls between the capitals
    // and the small letters.
    write_file(scratch / name, "x");
  }
  // A folder without a dot is left out too, and the file in it must not surface in its parent's
  // listing.
  write_file(scratch / "older/US_1040_2024.txt", "x");
  fs::create_directory(testing::fs_path(scratch / ".git"));
  const auto listing = list_folder(scratch.path());
  ASSERT_SUCCEEDS(listing);
  EXPECT_EQ(names_of(*listing),
            (std::vector<std::string>{"10.txt", "9.txt", "US_1040_2025_out.txt", "Zeta.txt",
                                      "_draft.txt", "alpha.txt", "\xC3\x84rger.txt"}));
}

TEST(folder_commands, an_empty_folder_or_one_of_hidden_files_and_folders_lists_nothing) {
  scratch_folder scratch;
  const auto empty = list_folder(scratch.path());
  ASSERT_SUCCEEDS(empty);
  EXPECT_TRUE(empty->entries.empty());
  // The folder is no longer empty on disk, yet must still give a success with no entries, not an
  // error.
  write_file(scratch / ".hidden", "x");
  write_file(scratch / "forms/US_1040_2025.txt", "x");
  const auto hidden = list_folder(scratch.path());
  ASSERT_SUCCEEDS(hidden);
  EXPECT_TRUE(hidden->entries.empty());
}

TEST(folder_commands, a_folder_named_with_a_final_separator_lists_the_same_files) {
  scratch_folder scratch;
  write_file(scratch / "US_1040_2025.txt", "x");
  const auto listing = list_folder(scratch.path() + current_platform.separator);
  ASSERT_SUCCEEDS(listing);
  EXPECT_EQ(names_of(*listing), std::vector<std::string>{"US_1040_2025.txt"});
}

TEST(folder_commands, failures_name_the_folder_as_received) {
  scratch_folder scratch;
  write_file(scratch / "US_1040_2025.txt", "x");
  // With the scratch folder as current folder, "." and "US_1040_2025.txt" do exist, so their
  // refusal can only come from being relative.
  const testing::scoped_cwd in_scratch(scratch.path());
  // Here only the last part is missing; in the next path its parent is missing as well. Windows
  // has separate error codes for the two, while POSIX reports ENOENT for both.
  const std::string missing = scratch / "2024";
  const std::string below_missing = scratch / "2024/forms";
  const std::string file = scratch / "US_1040_2025.txt";
  // The NUL is built by count because a "\0" literal would append nothing. Cut at the NUL, this
  // path would name the existing scratch folder.
  const std::string with_nul = scratch.path() + std::string(1, '\0') + "x";
  const std::pair<std::string, std::string> cases[] = {
      {"", "Folder path is required."},
      // Relative paths are refused even where the current folder holds them.
      {".", "Could not list folder .: it is not an absolute path."},
      {"US_1040_2025.txt", "Could not list folder US_1040_2025.txt: it is not an absolute path."},
      {testing::native("./taxes/2025"), "Could not list folder " + testing::native("./taxes/2025") +
                                            ": it is not an absolute path."},
      {missing, "Could not list folder " + missing + ": " + os_error(codes.missing_file)},
      {below_missing,
       "Could not list folder " + below_missing + ": " + os_error(codes.missing_folder)},
      {file, "Could not list folder " + file + ": " + os_error(codes.file_listed_as_folder)},
      {with_nul, "Could not list folder " + with_nul + ": " + std::string(nul_in_path_text)},
  };
  for (const auto& [path, message] : cases) {
    EXPECT_FAILS_WITH(list_folder(path), message);
  }
}

} // namespace
} // namespace quillix
