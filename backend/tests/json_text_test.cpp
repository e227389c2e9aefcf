#include "text/json_text.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>

namespace quillix {
namespace {

std::string as_json(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

TEST(json_text, escapes_quotes_backslashes_and_control_characters) {
  const std::pair<std::string, std::string> cases[] = {
      {"", R"("")"},
      {"L1a 20267.70 { Wages }", R"("L1a 20267.70 { Wages }")"},
      {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
      {"a\tb\r\nc\bd\fe", R"("a\tb\r\nc\bd\fe")"},
      {std::string("\x00\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f)"
                                           "\x7f\""},
      {"Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\"Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
  };
  for (const auto& [text, json] : cases) {
    EXPECT_EQ(as_json(text), json);
  }
}

// Text that needs no escape is passed over a word at a time: an escape is found at every place
// in a long run, and across the end of a word.
TEST(json_text, escapes_at_every_place_of_a_long_run) {
  const std::string run(20, 'a');
  for (std::size_t at = 0; at <= run.size(); ++at) {
    for (const std::string inserted : {"\"", "\\", "\n", "\x1f", "\xC3\xA9"}) {
      std::string text = run;
      text.insert(at, inserted);
      EXPECT_EQ(as_json(text), nlohmann::json(text).dump()) << at;
    }
  }
}

TEST(json_text, appends_after_what_the_text_already_holds) {
  std::string out = R"({"content":)";
  append_json_string(out, "a\"b");
  EXPECT_EQ(out, R"({"content":"a\"b")");
}

// The answers must not change with the writer: random well-formed texts come out as
// nlohmann::json writes them, and read back as the same text.
TEST(json_text, writes_what_nlohmann_json_writes_and_reads_back) {
  const std::string pieces[] = {"a",
                                " ",
                                "\"",
                                "\\",
                                "\n",
                                "\r",
                                "\t",
                                std::string(1, '\0'),
                                "\x1b",
                                "\x7f",
                                "\xC3\xA9",
                                "\xE2\x82\xAC",
                                "\xF0\x9F\x98\x80",
                                "{",
                                "}",
                                ";",
                                "/"};
  std::mt19937 random(20251216);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int i = round % 40; i > 0; --i) {
      text += pieces[pick(random)];
    }
    const std::string json = as_json(text);
    ASSERT_EQ(json, nlohmann::json(text).dump()) << "round " << round;
    ASSERT_EQ(nlohmann::json::parse(json).get<std::string>(), text) << "round " << round;
  }
}

} // namespace
} // namespace quillix
