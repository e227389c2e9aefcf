/*
 * Checks path_exists, read_file_bytes and replace_file_bytes on real files, including the exact
 * error texts. Replacing is held to two promises: on success the file has just the new bytes, and
 * no stray entry remains in the folder, whether it succeeds or fails. Reading is bounded by a
 * limit that a caller can choose. Paths are UTF-8, and one with a NUL is refused before it can
 * reach another file.
 */
#include "platform/files.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::codes;
using testing::fs_path;
using testing::list_folder;
using testing::os_error;
using testing::read_file;
using testing::scratch_folder;
using testing::write_file;

TEST(files, exists_accepts_any_kind_of_entry) {
  scratch_folder scratch;
  write_file(scratch / "file", "x");
  EXPECT_TRUE(path_exists(scratch.path()));
  EXPECT_TRUE(path_exists(scratch / "file"));
  EXPECT_FALSE(path_exists(scratch / "none"));
  // A path that goes on below a regular file counts as absent, like the empty path.
  EXPECT_FALSE(path_exists(scratch / "file/below"));
  EXPECT_FALSE(path_exists(""));
}

TEST(files, reading_fails_with_the_system_text) {
  scratch_folder scratch;
  EXPECT_EQ(read_file_bytes(scratch.path()).error(), os_error(codes.folder_read_as_file));
  EXPECT_EQ(read_file_bytes(scratch / "none").error(), os_error(codes.missing_file));
  EXPECT_EQ(read_file_bytes("").error(), os_error(codes.empty_path));
}

TEST(files, replacing_leaves_exactly_the_new_bytes_and_no_temporary_file) {
  scratch_folder scratch;
  // Much longer than the new content, so a file that was overwritten but not shortened would be
  // noticed.
  write_file(scratch / "form.txt", std::string(100000, 'o'));
  const std::string fresh = "\xEF\xBB\xBF"
                            "new\r\ncontent";
  ASSERT_TRUE(replace_file_bytes(scratch / "form.txt", fresh));
  EXPECT_EQ(read_file(scratch / "form.txt"), fresh);
  EXPECT_EQ(list_folder(scratch.path()), std::vector<std::string>{"form.txt"});
  ASSERT_TRUE(replace_file_bytes(scratch / "form.txt", ""));
  EXPECT_EQ(read_file(scratch / "form.txt"), "");
}

TEST(files, names_outside_ascii_are_read_and_written) {
  scratch_folder scratch;
  const std::string folder = scratch / "Steuer \xE2\x82\xAC";
  // native puts the slash into the form of the current system; the rest of the name is UTF-8 with
  // characters of two, one and four bytes.
  const std::string name = folder + testing::native("/Gr\xC3\xBC\xC3\x9F\x65 \xF0\x9F\x98\x80.txt");
  write_file(name, "old");
  ASSERT_TRUE(replace_file_bytes(name, "n\xC3\xA9w"));
  EXPECT_EQ(read_file_bytes(name).value(), "n\xC3\xA9w");
  EXPECT_TRUE(path_exists(name));
  EXPECT_EQ(list_folder(folder),
            std::vector<std::string>{"Gr\xC3\xBC\xC3\x9F\x65 \xF0\x9F\x98\x80.txt"});
}

TEST(files, replacing_fails_without_creating_missing_folders) {
  scratch_folder scratch;
  EXPECT_EQ(replace_file_bytes(scratch / "missing/form.txt", "x").error(),
            os_error(codes.missing_folder));
  EXPECT_FALSE(fs::exists(fs_path(scratch / "missing")));
  EXPECT_EQ(replace_file_bytes("", "x").error(), os_error(codes.empty_path));
  EXPECT_EQ(replace_file_bytes(scratch.path(), "x").error(),
            os_error(codes.folder_written_as_file));
  // After the three failures neither the missing folder nor a temporary file may be left.
  EXPECT_TRUE(list_folder(scratch.path()).empty());
}

TEST(files, reads_stop_at_the_size_limit) {
  scratch_folder scratch;
  // Where the file system allows, files that size cost no disk space.
  const std::pair<const char*, std::uintmax_t> sizes[] = {
      {"text-limit", read_size_limit},      {"above-text-limit", read_size_limit + 1},
      {"pdf-limit", pdf_read_limit.bytes},  {"above-pdf-limit", pdf_read_limit.bytes + 1},
      {"two-gib", std::uintmax_t{2} << 30},
  };
  for (const auto& [name, size] : sizes) {
    write_file(scratch / name, "");
    // Growing an empty file sets its size without writing the content, which is what keeps the
    // large cases cheap.
    fs::resize_file(fs_path(scratch / name), size);
  }
  const auto at_limit = read_file_bytes(scratch / "text-limit");
  ASSERT_TRUE(at_limit) << at_limit.error();
  // The limit itself is still allowed; one byte more is refused.
  EXPECT_EQ(at_limit->size(), read_size_limit);
  EXPECT_EQ(read_file_bytes(scratch / "above-text-limit").error(), too_large_text);
  // Two GiB are 2147483648 bytes, one more than a signed 32-bit number holds. A size kept in such
  // a number could turn negative and slip under the limit.
  EXPECT_EQ(read_file_bytes(scratch / "two-gib").error(), too_large_text);
  const auto at_pdf_limit = read_file_bytes(scratch / "pdf-limit", pdf_read_limit);
  ASSERT_TRUE(at_pdf_limit) << at_pdf_limit.error();
  EXPECT_EQ(at_pdf_limit->size(), pdf_read_limit.bytes);
  // The same file that was just read in full is refused under the default limit: the limit belongs
  // to the call, not to the file or its name.
  EXPECT_EQ(read_file_bytes(scratch / "pdf-limit").error(), too_large_text);
  EXPECT_EQ(read_file_bytes(scratch / "above-pdf-limit", pdf_read_limit).error(),
            "file is larger than 64 MiB");
  EXPECT_EQ(read_file_bytes(scratch / "two-gib", pdf_read_limit).error(),
            "file is larger than 64 MiB");
}

TEST(files, a_nul_in_a_path_is_refused_not_cut_off) {
  scratch_folder scratch;
  write_file(scratch / "a.txt", "kept");
  // The length 10 counts five characters, the NUL and four more. Without it the string itself
  // would end at a.txt and the test would check nothing.
  const std::string cut = scratch / std::string("a.txt\0.bak", 10);
  EXPECT_FALSE(path_exists(cut));
  EXPECT_EQ(read_file_bytes(cut).error(), nul_in_path_text);
  EXPECT_EQ(replace_file_bytes(cut, "lost").error(), nul_in_path_text);
  // Cut off at the NUL, the path would have led the write to this file, so its content shows that
  // the refusal came in time.
  EXPECT_EQ(read_file(scratch / "a.txt"), "kept");
  EXPECT_EQ(list_folder(scratch.path()), std::vector<std::string>{"a.txt"});
}

} // namespace
} // namespace quillix
