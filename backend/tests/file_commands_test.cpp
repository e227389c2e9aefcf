/*
 * Runs read_template, read_text_file and write_text_file on real files in scratch folders and
 * compares contents, answered paths and failure sentences. The template tests start from
 * shipped_copy, which puts one template under a resources folder and builds the app on it. A
 * failure to read or write is expected as a fixed opening, the path, a colon and the reason.
 * System reasons come from os_error with the codes of the current platform, so one expectation
 * serves different systems. The writing tests read the file back with the helper read_file, so
 * they do not lean on the command for reading.
 */
#include "commands/commands.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::codes;
using testing::fake_app;
using testing::inside;
using testing::os_error;
using testing::read_file;
using testing::scratch_folder;
using testing::write_file;

// Resources holding a shipped copy with one template. Its folder is joined as the command layer
// joins it: the place's own slashes stay.
struct shipped_copy {
  // Must stay the first member: members are initialized in order of declaration, and both root and
  // app take this folder's path.
  scratch_folder resources;
  std::string root = resources.path() + current_platform.separator + "vendor/opentaxsolver/2025";
  fake_app app{resources.path()};
  shipped_copy() {
    // The scratch folder starts empty, so write_file has to make the folders on the way as well.
    write_file(inside(root, "tax_form_files/US_1040/US_1040_template.txt"),
               "Title:  US 1040 2025\n L1a\t\t; {Wages}\n");
  }
};

TEST(file_commands, read_template_reads_inside_the_resolved_folder) {
  const shipped_copy copy;
  // The blanks around __bundled__ belong to the case: the folder still resolves to the shipped
  // copy, as it does for the empty argument below.
  const auto read =
      read_template(copy.app, " __bundled__ ", "tax_form_files/US_1040/US_1040_template.txt");
  ASSERT_SUCCEEDS(read);
  EXPECT_EQ(read->content, "Title:  US 1040 2025\n L1a\t\t; {Wages}\n");
  // Backslashes inside the template path are separators too.
  EXPECT_SUCCEEDS(read_template(copy.app, "", "tax_form_files\\US_1040\\US_1040_template.txt"));
}

TEST(file_commands, read_template_failures_name_the_full_path) {
  const shipped_copy copy;
  // 0xE9 opens a three-byte sequence in UTF-8, but here the text ends after it. In Latin-1 the
  // same byte is an accented e, which is why the message can suggest that encoding.
  write_file(inside(copy.root, "tax_form_files/latin1.txt"), "caf\xE9");
  EXPECT_FAILS_WITH(read_template(copy.app, "__bundled__", "tax_form_files/none.txt"),
                    "Could not read template " + inside(copy.root, "tax_form_files/none.txt") +
                        ": " + os_error(codes.missing_file));
  EXPECT_FAILS_WITH(read_template(copy.app, "__bundled__", "tax_form_files/latin1.txt"),
                    "Could not read template " + inside(copy.root, "tax_form_files/latin1.txt") +
                        ": it is not UTF-8 but looks like Latin-1 (Windows-1252) text; save it as "
                        "UTF-8 and load it again.");
  // A folder inside the root is an acceptable template path; it fails at the read, with the
  // system's reason.
  EXPECT_FAILS_WITH(read_template(copy.app, "__bundled__", "tax_form_files"),
                    "Could not read template " + inside(copy.root, "tax_form_files") + ": " +
                        os_error(codes.folder_read_as_file));
}

TEST(file_commands, read_template_passes_folder_and_confinement_messages_unchanged) {
  const shipped_copy copy;
  // These messages stand without "Could not read template", because they already say what is wrong
  // with the folder or the path.
  EXPECT_FAILS_WITH(read_template(copy.app, copy.root + "-missing", "x.txt"),
                    "OpenTaxSolver folder does not exist: " + copy.root + "-missing");
  // A path with a leading slash and one with a drive letter are both refused, but with different
  // messages.
  EXPECT_FAILS_WITH(read_template(copy.app, copy.root, "/etc/hostname"),
                    "Path cannot leave the OpenTaxSolver folder.");
  EXPECT_FAILS_WITH(read_template(copy.app, copy.root, "C:\\x.txt"),
                    "Expected a relative path inside the OpenTaxSolver folder.");
  // "./" is not an empty string, yet it names nothing below the folder, so it counts as empty.
  EXPECT_FAILS_WITH(read_template(copy.app, copy.root, "./"), "Path cannot be empty.");
}

TEST(file_commands, read_text_file_returns_the_bytes_unchanged) {
  scratch_folder scratch;
  // A hex escape takes in all hex digits that follow it. So the literal is split before the f of
  // "first", and the e after \x9F is written as \x65; otherwise each would become part of the
  // escape before it.
  const std::pair<const char*, std::string> cases[] = {
      {"empty.txt", ""},
      {"bom.txt", "\xEF\xBB\xBF"
                  "first\r\nsecond\r\n"},
      {"unicode.txt", "  Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC \xF0\x9F\x98\x80\n\n"},
  };
  for (const auto& [name, bytes] : cases) {
    write_file(scratch / name, bytes);
    const auto read = read_text_file(scratch / name);
    ASSERT_SUCCEEDS(read);
    EXPECT_EQ(read->content, bytes) << name;
  }
}

TEST(file_commands, a_file_with_lone_cr_line_ends_is_read_with_its_lines) {
  scratch_folder scratch;
  // Each lone CR becomes one LF, so this text gives two lines. The CRLF pairs of the test above
  // stay as they are.
  write_file(scratch / "mac.txt", "Title: US 1040\r L1a 12;\r");
  const auto read = read_text_file(scratch / "mac.txt");
  ASSERT_SUCCEEDS(read);
  EXPECT_EQ(read->content, "Title: US 1040\n L1a 12;\n");
}

TEST(file_commands, read_text_file_failures_show_the_path_as_received) {
  scratch_folder scratch;
  write_file(scratch / "latin1.txt", "\xE9");
  // The explicit length 6 counts the two bytes of the mark and two for each letter. Without it the
  // string would end at the first NUL.
  write_file(scratch / "utf16.txt", std::string("\xFF\xFE"
                                                "T\0i\0",
                                                6));
  write_file(scratch / "binary.txt", std::string("\x7F"
                                                 "ELF\x02\x01\0\0",
                                                 8));
  // 0x81 cannot start a character in UTF-8 and has no character in Windows-1252 either, so the
  // Latin-1 advice does not apply and the general text is expected.
  write_file(scratch / "other.txt", "\x81");
  // Lets the bare names below resolve in the scratch folder. Declared after scratch, it is
  // destroyed before it.
  const testing::scoped_cwd in_scratch(scratch.path());
  // The last case shows that the path is not trimmed: latin1.txt exists, but the name with a
  // leading blank does not, and the message keeps that blank after its own.
  const std::pair<std::string, std::string> cases[] = {
      {"latin1.txt", "Could not read file latin1.txt: it is not UTF-8 but looks like Latin-1 "
                     "(Windows-1252) text; save it as UTF-8 and load it again."},
      {"utf16.txt", "Could not read file utf16.txt: it is UTF-16 text (it starts with a "
                    "byte-order mark); save it as UTF-8 and load it again."},
      {"binary.txt", "Could not read file binary.txt: it is a binary file, not text (it holds NUL "
                     "bytes or other control characters)."},
      {"other.txt", "Could not read file other.txt: stream did not contain valid UTF-8"},
      {scratch.path(),
       "Could not read file " + scratch.path() + ": " + os_error(codes.folder_read_as_file)},
      {"", "Could not read file : " + os_error(codes.empty_path)},
      {" latin1.txt", "Could not read file  latin1.txt: " + os_error(codes.missing_file)},
  };
  for (const auto& [path, message] : cases) {
    EXPECT_FAILS_WITH(read_text_file(path), message);
  }
}

TEST(file_commands, write_text_file_replaces_the_whole_content) {
  scratch_folder scratch;
  // The old content is far longer than the new one, so bytes left over from it would show in the
  // comparison.
  write_file(scratch / "return.txt", std::string(5000, 'o'));
  const auto written = write_text_file(scratch / "return.txt", "short\r\n");
  ASSERT_SUCCEEDS(written);
  EXPECT_EQ(written->path, scratch / "return.txt");
  EXPECT_EQ(read_file(scratch / "return.txt"), "short\r\n");
  ASSERT_SUCCEEDS(write_text_file(scratch / "return.txt", ""));
  EXPECT_EQ(read_file(scratch / "return.txt"), "");
  // The file stands alone in its folder: no temporary file is left behind by the two writes.
  EXPECT_EQ(testing::list_folder(scratch.path()), std::vector<std::string>{"return.txt"});
}

TEST(file_commands, write_text_file_answers_with_the_path_as_received) {
  scratch_folder scratch;
  const testing::scoped_cwd in_scratch(scratch.path());
  for (const std::string& path :
       {std::string("relative.txt"), std::string(" padded.txt"), testing::native("./dot.txt")}) {
    const auto written = write_text_file(path, "x");
    ASSERT_SUCCEEDS(written);
    EXPECT_EQ(written->path, path);
    // Reading by the same spelling proves where the bytes went: a trimmed " padded.txt" would be
    // missing here.
    EXPECT_EQ(read_file(scratch / path), "x");
  }
}

TEST(file_commands, write_text_file_failures_show_the_path_as_received) {
  scratch_folder scratch;
  EXPECT_FAILS_WITH(write_text_file(scratch / "missing/return.txt", "x"),
                    "Could not write file " + (scratch / "missing/return.txt") + ": " +
                        os_error(codes.missing_folder));
  // A failed write must not leave the parent folder behind.
  EXPECT_FALSE(fs::exists(testing::fs_path(scratch / "missing")));
  EXPECT_FAILS_WITH(write_text_file(scratch.path(), "x"),
                    "Could not write file " + scratch.path() + ": " +
                        os_error(codes.folder_written_as_file));
  EXPECT_FAILS_WITH(write_text_file("", "x"),
                    "Could not write file : " + os_error(codes.empty_path));
}

TEST(file_commands, write_text_file_keeps_a_link_and_writes_its_target) {
  scratch_folder scratch;
  write_file(scratch / "saved/return.txt", "old");
  // Windows may refuse symbolic links to an ordinary account, so the test is skipped there instead
  // of failing.
  if (!testing::make_symbolic_link(scratch / "saved/return.txt", scratch / "shortcut.txt")) {
    GTEST_SKIP() << testing::no_symbolic_links;
  }
  ASSERT_SUCCEEDS(write_text_file(scratch / "shortcut.txt", "new"));
  // Moving a new file onto the link's own name would also make "new" readable there, but would
  // turn the link into a plain file and leave the target old.
  EXPECT_TRUE(fs::is_symlink(testing::fs_path(scratch / "shortcut.txt")));
  EXPECT_EQ(read_file(scratch / "saved/return.txt"), "new");
}

} // namespace
} // namespace quillix
