/*
 * Feeds short texts to the input reader and compares what comes back with expected values. The
 * first tests call the number, date and answer parsers on single tokens; later ones pass whole
 * texts to read_input, mostly through read_ok, and look at keys, values, line numbers or the exact
 * error. Together they pin down the input syntax: the first line is the title, a word opens a key,
 * a semicolon closes it and braces enclose comments. The tests share no state, so they can run in
 * any order.
 */
#include "ots_reader.hpp"

#include <gtest/gtest.h>

namespace {

using ots::answer;
using ots::calendar_date;

// A failed read is recorded with its reason, but the caller goes on with an empty input. Tests
// that index entries should therefore assert the keys or the size first.
ots::input_file read_ok(std::string_view text) {
  auto result = ots::read_input(text);
  EXPECT_TRUE(result.has_value()) << (result ? "" : result.error());
  return result ? *result : ots::input_file{};
}

// Values of other kinds are skipped without notice, so a stray date or word would not show up
// here. Tests where the kinds matter compare entry.values directly.
std::vector<double> numbers_of(const ots::key_entry& entry) {
  std::vector<double> out;
  for (const auto& v : entry.values)
    if (const auto* n = std::get_if<double>(&v))
      out.push_back(*n);
  return out;
}

std::vector<std::string> keys_of(const ots::input_file& input) {
  std::vector<std::string> out;
  for (const auto& e : input.entries)
    out.push_back(e.key);
  return out;
}

// The sign may stand on either side of the dollar, as in "-$1,000.25" and "$-7", and digits may be
// absent on one side of the point.
TEST(ots_reader, reads_numbers_with_commas_dollar_and_sign) {
  const std::vector<std::pair<std::string, double>> cases{{"850", 850.0},
                                                          {"1,234.50", 1234.5},
                                                          {"$1,234", 1234.0},
                                                          {"-25.5", -25.5},
                                                          {"-$1,000.25", -1000.25},
                                                          {"$-7", -7.0},
                                                          {"+3", 3.0},
                                                          {".75", 0.75},
                                                          {"12.", 12.0},
                                                          {"1,000,000", 1e6}};
  for (const auto& [token, expected] : cases) {
    const auto n = ots::parse_number(token);
    // Must be ASSERT, not EXPECT, since the next line dereferences the result.
    ASSERT_TRUE(n.has_value()) << token;
    EXPECT_DOUBLE_EQ(*n, expected) << token;
  }
}

// A comma needs a digit on both sides, a sign may only lead, and exponents such as "1e5" are
// refused, although the standard library's own conversions would accept that one.
TEST(ots_reader, refuses_malformed_numbers) {
  for (std::string_view token :
       {"", "-", "$", ".", "1,", ",5", "1,,000", "12x5", "1.2.3", "$$5", "--5", "5-", "1e5", "3-4"})
    EXPECT_FALSE(ots::parse_number(token).has_value()) << token;
}

// Two-digit years fall in the 2000s, so 1/15/25 is 15 January 2025. The year 2000 has a 29
// February because it divides by 400.
TEST(ots_reader, reads_dates_with_dash_or_slash_and_short_years) {
  const std::vector<std::pair<std::string, calendar_date>> cases{
      {"3-4-2025", {2025, 3, 4}}, {"12/31/2025", {2025, 12, 31}}, {"1/15/25", {2025, 1, 15}},
      {"07-01-24", {2024, 7, 1}}, {"2-29-2024", {2024, 2, 29}},   {"2/29/2000", {2000, 2, 29}}};
  for (const auto& [token, expected] : cases) {
    const auto d = ots::parse_date(token);
    ASSERT_TRUE(d.has_value()) << token;
    EXPECT_EQ(*d, expected) << token;
  }
}

// The year takes two or four digits, so "1-2-202" and "1-2-20255" fail, and both separators must
// be the same. "123-45-6789" has the shape of a social security number and must not pass for a
// date.
TEST(ots_reader, refuses_impossible_or_malformed_dates) {
  for (std::string_view token :
       {"13-1-2025", "0-5-2025", "2-30-2025", "2-29-2025", "4-31-2025", "1-0-2025", "1-2-202",
        "1-2-20255", "1-2/2025", "1--2025", "123-45-6789", "1-2-3-2025", "1-2", "a-2-2025"})
    EXPECT_FALSE(ots::parse_date(token).has_value()) << token;
}

TEST(ots_reader, reads_yes_no_words_in_any_case) {
  const std::vector<std::pair<std::string, answer>> cases{{"Y", answer::yes},
                                                          {"yes", answer::yes},
                                                          {"TRUE", answer::yes},
                                                          {"1", answer::yes},
                                                          {"n", answer::no},
                                                          {"No", answer::no},
                                                          {"false", answer::no},
                                                          {"0", answer::no},
                                                          {"N/A", answer::not_applicable},
                                                          {"n/a", answer::not_applicable}};
  for (const auto& [token, expected] : cases) {
    const auto a = ots::parse_answer(token);
    ASSERT_TRUE(a.has_value()) << token;
    EXPECT_EQ(*a, expected) << token;
  }
  // Only whole words match: a prefix such as "ye" or "NA" without its slash is no answer.
  for (std::string_view token : {"Yess", "ye", "2", "NA", "none", ""})
    EXPECT_FALSE(ots::parse_answer(token).has_value()) << token;
}

// Braces, semicolons and digits have no special meaning on the first line. The carriage return
// before the line feed is dropped, while the double blank after the colon stays.
TEST(ots_reader, title_is_the_whole_first_line) {
  const auto input = read_ok("Title:  US 1040 { not a comment } ; 5\r\nL1 5 ;\n");
  EXPECT_EQ(input.title, "Title:  US 1040 { not a comment } ; 5");
  EXPECT_EQ(keys_of(input), (std::vector<std::string>{"L1"}));
}

// Inside a comment, "L9" at the start of a line opens no key, and L1 goes on collecting values
// after the closing brace. A comment also separates tokens, so "L2{c}5{d};" reads as key L2 with
// the value 5.
TEST(ots_reader, comments_may_span_lines_and_stand_anywhere) {
  const auto input = read_ok("T\n"
                             "{ --- Income --- }\n"
                             "L1  100 { first\n"
                             "  L9 999 still inside the comment\n"
                             "} 200 ;\n"
                             "L2{c}5{d};\n");
  ASSERT_EQ(keys_of(input), (std::vector<std::string>{"L1", "L2"}));
  EXPECT_EQ(numbers_of(input.entries[0]), (std::vector<double>{100, 200}));
  EXPECT_EQ(numbers_of(input.entries[1]), (std::vector<double>{5}));
  // Line ends inside comments still count; otherwise L2 would be reported too early.
  EXPECT_EQ(input.entries[1].line, 6);
}

// After a semicolon the next key may follow on the same line, as L2 does. L3 shows a list that
// starts below its key and ends on a line of its own, and L4 a key closed without values.
TEST(ots_reader, list_ends_with_semicolon_on_the_key_line_or_later) {
  const auto input = read_ok("T\n"
                             "L1  10  20 ;  L2 3 ;\n"
                             "L3\t\t{ each W-2 on its own line }\n"
                             "\t1,000\t{ first }\n"
                             "\t$2,500.50\n"
                             "\t-500\n"
                             "\t;\n"
                             "L4 ;\n");
  ASSERT_EQ(keys_of(input), (std::vector<std::string>{"L1", "L2", "L3", "L4"}));
  EXPECT_EQ(numbers_of(input.entries[0]), (std::vector<double>{10, 20}));
  EXPECT_EQ(numbers_of(input.entries[1]), (std::vector<double>{3}));
  EXPECT_EQ(numbers_of(input.entries[2]), (std::vector<double>{1000, 2500.5, -500}));
  EXPECT_TRUE(input.entries[3].values.empty());
}

// A new key closes the one before it, even when blanks precede the word, as with " Blind?". The
// line "  7 8" begins with a digit, so it continues L1 instead.
TEST(ots_reader, a_line_beginning_with_a_word_opens_a_key_without_semicolon) {
  const auto input = read_ok("T\n"
                             "Status\tSingle\t{ Single, Married/Joint }\n"
                             "YourName:\t\t{ first name }\n"
                             " Blind?\tN\t{ (answer: Yes, No) }\n"
                             "L1 5\n"
                             "  7 8\n");
  ASSERT_EQ(keys_of(input), (std::vector<std::string>{"Status", "YourName:", "Blind?", "L1"}));
  EXPECT_EQ(input.entries[0].values, (std::vector<ots::value>{std::string("Single")}));
  EXPECT_TRUE(input.entries[1].values.empty());
  EXPECT_EQ(input.entries[2].values, (std::vector<ots::value>{answer::no}));
  EXPECT_EQ(numbers_of(input.entries[3]), (std::vector<double>{5, 7, 8}));
  EXPECT_EQ(input.entries[3].line, 5);
}

// After a key ending in a colon the rest is one string, with runs of blanks shrunk to one. Without
// this rule "123-45-6789" would be refused as neither number nor date. "Code:AB" shows that the
// colon ends the key even with no blank after it.
TEST(ots_reader, colon_keys_keep_their_text_whole) {
  const auto input = read_ok("T\n"
                             "Number&Street:\t12-B  Elm  Street ;\n"
                             "YourSocSec#:\t123-45-6789\n"
                             "Code:AB\n");
  ASSERT_EQ(keys_of(input), (std::vector<std::string>{"Number&Street:", "YourSocSec#:", "Code:"}));
  EXPECT_EQ(input.entries[0].values, (std::vector<ots::value>{std::string("12-B Elm Street")}));
  EXPECT_EQ(input.entries[1].values, (std::vector<ots::value>{std::string("123-45-6789")}));
  EXPECT_EQ(input.entries[2].values, (std::vector<ots::value>{std::string("AB")}));
}

// Comparing whole variants checks kind, value and order at once, which numbers_of could not do
// because it drops the dates.
TEST(ots_reader, pairs_of_amounts_and_dates_stay_in_order) {
  const auto input = read_ok("T\n"
                             "CapGains-A/D\n"
                             "  -1,500.00  3-4-2025   1,800  9/12/25  { contract 1 }\n"
                             "  -200       1-2-24     150    6-30-2025\n"
                             ";\n");
  ASSERT_EQ(input.entries.size(), 1U);
  const std::vector<ots::value> expected{
      -1500.0, calendar_date{2025, 3, 4}, 1800.0, calendar_date{2025, 9, 12},
      -200.0,  calendar_date{2024, 1, 2}, 150.0,  calendar_date{2025, 6, 30}};
  EXPECT_EQ(input.entries[0].values, expected);
}

// Empty text is a successful read, not an error, and so is a semicolon that has no key to close.
TEST(ots_reader, blank_input_and_title_only_give_no_keys) {
  for (std::string_view text : {"", "Title: x", "Title: x\n", "Title: x\n{ a }\n\n  ;\n"}) {
    const auto input = read_ok(text);
    EXPECT_TRUE(input.entries.empty()) << text;
  }
}

TEST(ots_reader, unreadable_values_give_the_exact_reason) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"T\nL1 12x5 ;\n",
       "Cannot read the value \"12x5\" of key L1 on line 2: it is neither a number nor a "
       "month-day-year date."},
      {"T\n\nL2\n  100\n  2-30-2025 ;\n",
       "Cannot read the value \"2-30-2025\" of key L2 on line 5: it is neither a number nor a "
       "month-day-year date."},
      {"T\nL3 $1,00,\n",
       "Cannot read the value \"$1,00,\" of key L3 on line 2: it is neither a number nor a "
       "month-day-year date."},
      {"T\nL4 5 ;\n  7 ;\n", "The value \"7\" on line 3 follows no key."},
      {"T\n42\n", "The value \"42\" on line 2 follows no key."},
      {"T\nL5 5 { unclosed\n\n", "The comment opened on line 2 is never closed."},
  };
  for (const auto& [text, reason] : cases) {
    const auto result = ots::read_input(text);
    ASSERT_FALSE(result.has_value()) << text;
    EXPECT_EQ(result.error(), reason);
  }
}

// Status has no colon, so each word becomes a value of its own, unlike the joined text of the
// colon keys.
TEST(ots_reader, words_that_do_not_look_like_numbers_are_text) {
  const auto input = read_ok("T\nStatus Married/Joint (see note) ;\n");
  ASSERT_EQ(input.entries.size(), 1U);
  EXPECT_EQ(input.entries[0].values,
            (std::vector<ots::value>{std::string("Married/Joint"), std::string("(see"),
                                     std::string("note)")}));
}

// A dot counts as the start of an extension only inside the last path component and not as its
// first character, so "dir.v/return" and ".profile" keep their full names.
TEST(ots_reader, results_name_drops_only_the_last_extension) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"US_1040_2025.txt", "US_1040_2025_out.txt"},
      {"a.b.c", "a.b_out.txt"},
      {"return", "return_out.txt"},
      {".profile", ".profile_out.txt"},
      {"dir.v/return", "dir.v/return_out.txt"},
      {"dir/.hidden", "dir/.hidden_out.txt"}};
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(ots::results_file_name(name), expected) << name;
}

} // namespace
