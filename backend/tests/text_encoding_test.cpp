#include "text/text_encoding.hpp"

#include <gtest/gtest.h>
#include <string>

namespace quillix {
namespace {

using namespace std::string_literals;

inline const std::string utf16 =
    "it is UTF-16 text (it starts with a byte-order mark); save it as UTF-8 and load it again.";
inline const std::string utf32 =
    "it is UTF-32 text (it starts with a byte-order mark); save it as UTF-8 and load it again.";
inline const std::string binary =
    "it is a binary file, not text (it holds NUL bytes or other control characters).";
inline const std::string latin1 =
    "it is not UTF-8 but looks like Latin-1 (Windows-1252) text; save it as UTF-8 and load it "
    "again.";
inline const std::string not_utf8 = "stream did not contain valid UTF-8";

TEST(text_encoding, a_file_that_is_not_utf8_text_is_told_by_what_it_is) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xFF\xFE"
       "T\0i\0t\0l\0e\0"s,
       utf16},
      {"\xFE\xFF\0T\0i"s, utf16},
      {"\xFF\xFE"s, utf16},
      {"\xFF\xFE\0\0T\0\0\0"s, utf32},
      {"\0\0\xFE\xFF\0\0\0T"s, utf32},
      // UTF-16 without its mark holds NUL bytes.
      {"T\0i\0t\0\xE9\0"s, binary},
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, binary},
      {"caf\xE9\x01\x02\x03\x04"s, binary},
      // Binary files whose bytes happen to be UTF-8.
      {"\x7F"
       "ELF\x02\x01\x01\0\0\0"s,
       binary},
      {"\x01\x02\x03\x7F abc"s, binary},
      {"caf\xE9"s, latin1},
      {"caf\xE9\x01\x02\x03"s, latin1},
      {"Title: Caf\xE9 cr\xE8me\r\n L1 \x80 12;\f\n"s, latin1},
      // Smart quotes and a dash in Windows-1252, and one stray control character in much text.
      {"\x93quoted\x94 \x96 " + std::string(40, 'x') + "\x01"s, latin1},
      // 0x81, 0x8D, 0x8F, 0x90 and 0x9D are no characters of Windows-1252.
      {"caf\xE9 \x81"s, not_utf8},
      {"\x9D"s, not_utf8},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(text_file_problem(bytes), text) << ::testing::PrintToString(bytes);
  }
}

TEST(text_encoding, utf8_text_passes_with_its_mark_and_a_stray_control_character) {
  const std::string cases[] = {
      "",
      "\xEF\xBB\xBFTitle: x\r\n",
      "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC\tL1 2;\f\v\x1B\n",
      std::string(40, 'x') + "\x01",
      "\x01\x02\x03",
      "a\"b\\\n\t\x01 \xC3\xA9",
  };
  for (const std::string& bytes : cases) {
    EXPECT_EQ(text_file_problem(bytes), std::nullopt) << ::testing::PrintToString(bytes);
  }
}

TEST(text_encoding, only_a_text_whose_every_line_end_is_a_lone_cr_gets_lf_line_ends) {
  const std::pair<std::string, std::string> cases[] = {
      {"Title: x\r L1 2;\r\r", "Title: x\n L1 2;\n\n"},
      {"one line", "one line"},
      {"", ""},
      {"\r", "\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      // Where LF ends some lines, a lone CR stands inside its line.
      {"a\rb\nc\r", "a\rb\nc\r"},
  };
  for (const auto& [text, read] : cases) {
    EXPECT_EQ(lone_cr_lines_as_lf(text), read) << ::testing::PrintToString(text);
  }
}

} // namespace
} // namespace quillix
