#include "text/utf8.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

std::string from_hex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 3) {
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

const std::string fffd = "\xEF\xBF\xBD";

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

// The Unicode standard's examples of substituting U+FFFD for maximal subparts.
TEST(utf8, lossy_decoding_replaces_each_maximal_ill_formed_subpart_once) {
  const std::pair<std::string, std::string> cases[] = {
      {"61 F1 80 80 E1 80 C2 62 80 63 80 BF 64 ",
       "a" + repeat(fffd, 3) + "b" + fffd + "c" + repeat(fffd, 2) + "d"},
      // Non-shortest forms.
      {"C0 AF E0 80 BF F0 81 82 41 ", repeat(fffd, 8) + "A"},
      // Surrogates.
      {"ED A0 80 ED BF BF ED AF 41 ", repeat(fffd, 8) + "A"},
      // Beyond U+10FFFF and bytes that never occur.
      {"F4 91 92 93 FF 41 80 BF 42 ", repeat(fffd, 5) + "A" + repeat(fffd, 2) + "B"},
      // Truncated sequences.
      {"E1 80 E2 F0 91 92 F1 BF 41 ", repeat(fffd, 4) + "A"},
      // A truncated sequence at the very end.
      {"41 F0 9F 98 ", "A" + fffd},
      // A Latin-1 text keeps its ASCII letters.
      {"63 61 66 E9 0A ", "caf" + fffd + "\n"},
  };
  for (const auto& [hex, expected] : cases) {
    EXPECT_EQ(decode_utf8_lossy(from_hex(hex)), expected) << hex;
    EXPECT_FALSE(is_valid_utf8(from_hex(hex))) << hex;
  }
}

TEST(utf8, well_formed_text_passes_unchanged) {
  const std::string texts[] = {
      "",
      "plain ASCII\r\n",
      "\xEF\xBB\xBF"
      "BOM first",
      "\xC2\x80 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBF",
      "\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF",
      std::string("nul\0inside", 10),
  };
  for (const auto& text : texts) {
    EXPECT_TRUE(is_valid_utf8(text)) << ::testing::PrintToString(text);
    EXPECT_EQ(decode_utf8_lossy(text), text);
  }
}

// Long ASCII runs are checked a word at a time: a bad byte or a good character is found at
// every place in the run, and across the end of a word.
TEST(utf8, finds_each_ill_formed_byte_wherever_it_sits_in_a_run_of_ascii) {
  const std::string run(24, 'a');
  for (std::size_t at = 0; at <= run.size(); ++at) {
    for (const std::string inserted : {"\x80", "\xC3", "\xE2\x82", "\xFF"}) {
      std::string text = run;
      text.insert(at, inserted);
      EXPECT_FALSE(is_valid_utf8(text)) << at << " " << ::testing::PrintToString(inserted);
    }
    std::string text = run;
    text.insert(at, "\xE2\x82\xAC");
    EXPECT_TRUE(is_valid_utf8(text)) << at;
  }
}

TEST(utf8, steps_report_code_points_and_subpart_lengths) {
  const std::string text = "\xE2\x82\xAC\xF0\x9F\x98";
  const utf8_step euro = next_code_point(text, 0);
  EXPECT_EQ(euro.code, 0x20AC);
  EXPECT_EQ(euro.length, 3U);
  const utf8_step cut = next_code_point(text, 3);
  EXPECT_EQ(cut.code, -1);
  EXPECT_EQ(cut.length, 3U);
}

TEST(utf8, whole_characters_leave_out_only_a_character_cut_off_at_the_end) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0},
      {"abc", 3},
      {"ab" + from_hex("E2 82 AC "), 5},
      {"ab" + from_hex("E2 82 "), 2},
      {"ab" + from_hex("E2 "), 2},
      {"ab" + from_hex("F0 9F 98 "), 2},
      {"ab" + from_hex("F0 9F 98 80 "), 6},
      {"ab" + from_hex("C3 "), 2},
      // Ill-formed, not cut: kept for the decoder to replace.
      {"ab" + from_hex("E2 28 "), 4},
      {"ab" + from_hex("80 80 "), 4},
      {"ab" + from_hex("ED A0 "), 4},
  };
  for (const auto& [bytes, length] : cases) {
    EXPECT_EQ(whole_characters_length(bytes), length) << ::testing::PrintToString(bytes);
  }
}

} // namespace
} // namespace quillix
