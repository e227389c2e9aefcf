/*
 * Formats parsed input as text for the results file and for standard output. Each key's numbers
 * are summed into one amount, and its dates, answers and texts follow in their original order. The
 * summary adds up the same per-key totals, unrounded, and format_amount rounds only when printing,
 * so the printed total can differ by cents from the sum of the printed lines.
 */
#include "ots_report.hpp"

#include <cmath>
#include <cstdio>

namespace ots {
namespace {

std::string two_digits(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

// Must not be given a number: the final get would throw. describe_values skips numbers before
// calling it.
std::string describe(const value& v) {
  if (const auto* d = std::get_if<calendar_date>(&v))
    return std::to_string(d->year) + "-" + two_digits(d->month) + "-" + two_digits(d->day);
  if (const auto* a = std::get_if<answer>(&v))
    return *a == answer::yes ? "Yes" : *a == answer::no ? "No" : "N/A";
  return std::get<std::string>(v);
}

// Separates a sum of zero from no numbers at all: values 5 and -5 print "0.00", a key with text
// alone prints no amount.
bool has_numbers(const key_entry& entry) {
  for (const value& v : entry.values)
    if (std::holds_alternative<double>(v))
      return true;
  return false;
}

double numeric_total(const key_entry& entry) {
  double total = 0.0;
  for (const value& v : entry.values)
    if (const auto* n = std::get_if<double>(&v))
      total += *n;
  return total;
}

} // namespace

summary summarize(const input_file& input) {
  summary s;
  for (const key_entry& entry : input.entries) {
    // A key that occurs twice in the input counts twice, since entries are not merged.
    ++s.keys;
    if (!entry.values.empty())
      ++s.keys_with_values;
    s.total += numeric_total(entry);
  }
  return s;
}

std::string format_amount(double amount) {
  // Round to cents first so that a tiny negative remainder does not print as "-0.00".
  double cents = std::round(amount * 100.0);
  // Negative zero equals zero, so this assignment drops its sign: -0.001 becomes -0.1 cents,
  // rounds to -0 and prints as "0.00".
  if (cents == 0.0)
    cents = 0.0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", cents / 100.0);
  return buffer;
}

// Values 5, Yes and 2.5 give "7.50 Yes": the sum comes first wherever its numbers stood.
std::string describe_values(const key_entry& entry) {
  std::string line;
  if (has_numbers(entry))
    line = format_amount(numeric_total(entry));
  for (const value& v : entry.values) {
    if (std::holds_alternative<double>(v))
      continue;
    if (!line.empty())
      line += ' ';
    line += describe(v);
  }
  return line;
}

std::string format_summary(const summary& s) {
  return "Keys: " + std::to_string(s.keys) +
         "\nKeys with values: " + std::to_string(s.keys_with_values) +
         "\nTotal of numeric values: " + format_amount(s.total) + "\n";
}

std::string format_results(const input_file& input) {
  std::string text = input.title + "\n\n";
  text += std::string(stand_in_notice) + "\n\n";
  for (const key_entry& entry : input.entries) {
    const std::string shown = describe_values(entry);
    // A key without values stands alone on its line, with no trailing tab.
    text += entry.key + (shown.empty() ? "" : "\t" + shown) + "\n";
  }
  text += "\n" + format_summary(summarize(input));
  return text;
}

// Needs no parsed input, so it also serves when read_input failed.
std::string format_failure(std::string_view title, std::string_view reason) {
  return std::string(title) + "\n\nError: " + std::string(reason) + "\n";
}

} // namespace ots
