// House rules for the shipped blank templates, checked on the source tree and the staged copy.
#include "ots_catalog.hpp"
#include "ots_reader.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The originals are checked here as well as the staged copies, so a fault in a template can be
// told from one in the staging.
const fs::path source_dir{OTS_SOURCE_DIR};
const fs::path stage_dir{OTS_STAGE_DIR};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A template that cannot be read records a failure and counts as 0 keys, which also fails the
// callers' lower bounds.
std::size_t count_keys(const fs::path& path) {
  const auto input = ots::read_input(read_file(path));
  EXPECT_TRUE(input.has_value()) << path << ": " << (input ? "" : input.error());
  return input ? input->entries.size() : 0;
}

TEST(ots_templates, every_catalog_template_exists_and_is_staged_unchanged) {
  for (const auto& form : ots_test::catalog) {
    const fs::path source = source_dir / form.template_path;
    ASSERT_TRUE(fs::is_regular_file(source)) << source;
    EXPECT_EQ(read_file(stage_dir / form.template_path), read_file(source)) << source;
  }
}

// Walks the folder instead of the catalog, so a file that no row names is checked too, and the
// count at the end then exposes it.
TEST(ots_templates, every_template_follows_the_house_rules) {
  std::size_t checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(source_dir / "tax_form_files")) {
    if (!entry.is_regular_file())
      continue;
    ++checked;
    SCOPED_TRACE(entry.path().string());
    const std::string text = read_file(entry.path());
    EXPECT_EQ(text.rfind("Title:", 0), 0U);
    EXPECT_EQ(text.find('\r'), std::string::npos) << "CR found";
    for (const char c : text) {
      // Plain char may be signed; the cast makes a byte such as 0xE9 print as 233 and not as a
      // negative number.
      const auto byte = static_cast<unsigned char>(c);
      // ASSERT stops at the first bad byte instead of reporting each one.
      ASSERT_TRUE(byte == '\n' || byte == '\t' || (byte >= 0x20 && byte < 0x7f))
          << "byte " << static_cast<int>(byte);
    }
    EXPECT_NE(text.find("{ ---"), std::string::npos) << "no section heading";
    // The empty check must come first, since back() on an empty string is undefined.
    EXPECT_FALSE(text.empty() || text.back() != '\n') << "no final line end";
    EXPECT_GT(count_keys(entry.path()), 0U);
  }
  EXPECT_EQ(checked, ots_test::catalog.size());
}

// The editor reads templates line by line, so a comment line that begins with a word would
// show up there as a field: every line inside a comment must begin with something else.
TEST(ots_templates, no_comment_line_begins_with_a_word) {
  for (const auto& form : ots_test::catalog) {
    const std::string text = read_file(source_dir / form.template_path);
    bool in_comment = false;
    std::size_t line_start = text.find('\n') + 1; // the title line is read whole
    for (int line = 2; line_start < text.size(); ++line) {
      const std::size_t line_end = text.find('\n', line_start);
      // If the last line has no line end, line_end is npos and substr clips the huge length to the
      // end of the text.
      const std::string_view row = std::string_view(text).substr(line_start, line_end - line_start);
      const std::size_t first = row.find_first_not_of(" \t");
      // in_comment still holds the state at the start of the row, so a row that opens a comment is
      // not tested itself, only those after it.
      if (in_comment && first != std::string_view::npos) {
        const char c = row[first];
        EXPECT_FALSE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            << form.template_path << " line " << line << ": " << row;
      }
      // Comments do not nest: the last brace on the row decides the state for the next one.
      for (const char c : row)
        if (c == '{' || c == '}')
          in_comment = c == '{';
      line_start = line_end == std::string::npos ? text.size() : line_end + 1;
    }
    EXPECT_FALSE(in_comment) << form.template_path << ": comment never closed";
  }
}

// Both bounds are inclusive, and the range leaves room to add or drop keys without touching the
// test.
TEST(ots_templates, us_1040_is_of_realistic_size) {
  const std::size_t keys = count_keys(source_dir / ots_test::catalog[0].template_path);
  EXPECT_GE(keys, 250U);
  EXPECT_LE(keys, 350U);
}

} // namespace
