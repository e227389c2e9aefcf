/*
 * Checks how parsed input is turned into report text. The summary, per-key and whole-file tests
 * all work on the form parsed by sample(), so changing a value there shifts the expected results
 * in each of them. Amount formatting and the failure text are tested on inputs of their own.
 */
#include "ots_report.hpp"

#include <gtest/gtest.h>

namespace {

ots::input_file sample() {
  auto result = ots::read_input("Title:  Sample 2025\n"
                                "{ --- Income --- }\n"
                                "L1\t1,000\t{ W-2 }\n"
                                "\t2,500.25 ;\n"
                                "L2\t\t;\n"
                                "Status\tSingle\n"
                                "Blind?\tyes\n"
                                "YourName:\tJo  Q  Public\n"
                                "Loss\t-$300.75 ;\n"
                                "Sales\t-100 1-2-2025 250 6/30/25 ;\n");
  EXPECT_TRUE(result.has_value());
  return result ? *result : ots::input_file{};
}

// The sign must go when rounding leaves nothing: -0.001 gives "0.00", not "-0.00".
TEST(ots_report, amounts_have_two_decimals_and_no_negative_zero) {
  const std::vector<std::pair<double, std::string>> cases{{0.0, "0.00"},       {1234.5, "1234.50"},
                                                          {-0.001, "0.00"},    {-12.345, "-12.35"},
                                                          {0.1 + 0.2, "0.30"}, {1e6, "1000000.00"}};
  for (const auto& [amount, text] : cases)
    EXPECT_EQ(ots::format_amount(amount), text) << amount;
}

// L2 has no values, hence 6 of 7. The total is 3500.25 - 300.75 + 150 = 3349.50; words, answers
// and dates count as values but add nothing.
TEST(ots_report, summary_counts_keys_and_adds_every_number) {
  const auto s = ots::summarize(sample());
  EXPECT_EQ(s.keys, 7U);
  EXPECT_EQ(s.keys_with_values, 6U);
  EXPECT_DOUBLE_EQ(s.total, 1000 + 2500.25 - 300.75 - 100 + 250);
  EXPECT_EQ(ots::format_summary(s),
            "Keys: 7\nKeys with values: 6\nTotal of numeric values: 3349.50\n");
}

// The Sales amounts -100 and 250 are added and come first as 150.00; the dates follow in input
// order.
TEST(ots_report, each_key_shows_its_total_then_its_other_values) {
  const auto input = sample();
  const std::vector<std::string> expected{
      "3500.25", "", "Single", "Yes", "Jo Q Public", "-300.75", "150.00 2025-01-02 2025-06-30"};
  ASSERT_EQ(input.entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(ots::describe_values(input.entries[i]), expected[i]) << input.entries[i].key;
}

// A key without values, such as L2, gets no tab after it.
TEST(ots_report, results_file_holds_title_keys_in_order_and_summary) {
  EXPECT_EQ(ots::format_results(sample()),
            "Title:  Sample 2025\n\n"
            "Substitute solver: each key's values added up; no tax is computed.\n\n"
            "L1\t3500.25\n"
            "L2\n"
            "Status\tSingle\n"
            "Blind?\tYes\n"
            "YourName:\tJo Q Public\n"
            "Loss\t-300.75\n"
            "Sales\t150.00 2025-01-02 2025-06-30\n"
            "\n"
            "Keys: 7\nKeys with values: 6\nTotal of numeric values: 3349.50\n");
}

TEST(ots_report, failure_file_holds_title_and_reason) {
  EXPECT_EQ(ots::format_failure("Title: X", "The value \"7\" on line 3 follows no key."),
            "Title: X\n\nError: The value \"7\" on line 3 follows no key.\n");
}

} // namespace
