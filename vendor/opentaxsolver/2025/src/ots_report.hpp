// Texts the solver writes: the results file, its summary, and the results file of a failed run.
#pragma once

#include "ots_reader.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace ots {

// The line that says, in the results file and first on standard output, that this solver only
// adds values up; the window tells its users so when it sees it.
inline constexpr std::string_view stand_in_notice =
    "Substitute solver: each key's values added up; no tax is computed.";

struct summary {
  std::size_t keys = 0;
  std::size_t keys_with_values = 0;
  double total = 0.0; // every numeric value of every key, added up
};

summary summarize(const input_file& input);

// The total of a key's numbers, then its other values, as one line of the results file.
std::string describe_values(const key_entry& entry);

// An amount with two decimals and no thousands commas ("-1234.50").
std::string format_amount(double amount);

// The three summary lines that close the results file and go to standard output.
std::string format_summary(const summary& s);

std::string format_results(const input_file& input);

std::string format_failure(std::string_view title, std::string_view reason);

} // namespace ots
