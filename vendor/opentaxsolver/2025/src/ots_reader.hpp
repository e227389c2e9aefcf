// Reading of an OpenTaxSolver input file: pure functions over its text, no I/O.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <variant>
#include <vector>

namespace ots {

struct calendar_date {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const calendar_date&, const calendar_date&) = default;
};

enum class answer { yes, no, not_applicable };

// One value token after a key, classified.
using value = std::variant<double, calendar_date, answer, std::string>;

struct key_entry {
  std::string key;
  int line = 0; // one-based line of the key token
  std::vector<value> values;
};

struct input_file {
  std::string title;
  std::vector<key_entry> entries;
};

// A number with optional sign, "$", thousands commas and decimals ("-$1,234.50").
std::optional<double> parse_number(std::string_view token);

// A month-day-year date with "-" or "/"; a two-digit year means 20xx.
std::optional<calendar_date> parse_date(std::string_view token);

// Y, N, Yes, No, True, False, 1, 0 or N/A in any case.
std::optional<answer> parse_answer(std::string_view token);

// The first line of the text, without its line end.
std::string read_title(std::string_view text);

// Splits the text into keys and their values; the error text names the line, key and value.
tl::expected<input_file, std::string> read_input(std::string_view text);

// The results file name: the input name without its last extension, then "_out.txt".
std::string results_file_name(std::string_view input_name);

} // namespace ots
