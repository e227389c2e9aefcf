/*
 * Turns the text of an input file into a title and a list of keys with typed values. The first
 * line is the title; tokenize cuts the rest into words and ";" marks with their line numbers, and
 * read_input groups them under keys. Values pass through classify, which tries number and date or
 * else answer and text, except under keys ending in a colon, whose words are joined as free text.
 * The first error ends the reading, and its text is returned in place of the result.
 */
#include "ots_reader.hpp"

#include <array>
#include <charconv>
#include <cstddef>

namespace ots {
namespace {

// Plain range comparisons do not depend on the locale and accept negative char values, which the
// <cctype> functions do not.
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// The newline is left out because tokenize must count it.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
// The colon is absent on purpose: it can only end a key, and key_length takes it separately.
bool is_key_char(char c) {
  return is_letter(c) || is_digit(c) || c == '_' || c == '?' || c == '#' || c == '+' || c == '/' ||
         c == '&' || c == '.' || c == '-';
}
// Characters with which a number or a date may begin.
bool starts_like_number(char c) {
  return is_digit(c) || c == '$' || c == '+' || c == '-' || c == '.';
}

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i]))
      return false;
  return true;
}

// Has no overflow check of its own. parse_date limits the length first, so at most four digits
// arrive and the result is at most 9999.
std::optional<int> parse_digits(std::string_view s) {
  if (s.empty())
    return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (!is_digit(c))
      return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// 2024 and 2000 are leap years, 1900 is not: it divides by 100 but not by 400.
bool is_leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the array; parse_date tests that earlier in the same
// condition.
int days_in_month(int y, int m) {
  static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : days[static_cast<std::size_t>(m - 1)];
}

// The text is never empty, which lets read_input and classify call front() unchecked.
struct token {
  std::string text; // ";" for the end of a list
  int line = 0;
  bool first_on_line = false;
};

// Splits everything after the title into tokens; comments vanish, ";" stands alone.
tl::expected<std::vector<token>, std::string> tokenize(std::string_view text, int first_line) {
  std::vector<token> tokens;
  int line = first_line;
  // Lower than any real line number, so the first token counts as first on its line.
  int last_token_line = 0;
  std::size_t i = 0;
  auto push = [&](std::string t) {
    // Comments push nothing, so in "{note} L1 5" the token L1 is still first on its line. A ";"
    // does count as a token.
    tokens.push_back({std::move(t), line, line != last_token_line});
    last_token_line = line;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (is_blank(c)) {
      ++i;
    } else if (c == '{') {
      const int opened = line;
      // Comments do not nest: the first "}" ends one, and a ";" inside has no effect.
      const std::size_t close = text.find('}', i);
      if (close == std::string_view::npos)
        return tl::unexpected("The comment opened on line " + std::to_string(opened) +
                              " is never closed.");
      // Newlines inside the comment still count, or later error messages would name the wrong
      // line.
      for (std::size_t k = i; k < close; ++k)
        if (text[k] == '\n')
          ++line;
      i = close + 1;
    } else if (c == ';') {
      push(";");
      ++i;
    } else {
      // A word also ends at "{" or ";", so "5;" gives "5" and ";". The character at start is none
      // of the terminators, so the loop takes at least one.
      const std::size_t start = i;
      while (i < text.size() && text[i] != '\n' && !is_blank(text[i]) && text[i] != '{' &&
             text[i] != ';')
        ++i;
      push(std::string(text.substr(start, i - start)));
    }
  }
  return tokens;
}

// Length of the key at the start of a token that begins with a letter.
std::size_t key_length(std::string_view t) {
  // The caller has checked that the first character is a letter. For "Code:AB" the loop stops at
  // 4, the colon makes it 5, and "AB" is left as the first value.
  std::size_t n = 1;
  while (n < t.size() && is_key_char(t[n]))
    ++n;
  if (n < t.size() && t[n] == ':')
    ++n;
  return n;
}

tl::expected<value, std::string> classify(const std::string& t, const key_entry& entry, int line) {
  // A token that begins like a number has to be a number or a date and never falls back to text.
  // This also means that "1" and "0" become numbers here, although parse_answer would accept them.
  if (starts_like_number(t.front())) {
    if (auto n = parse_number(t))
      return *n;
    // "12/5/2024" gets this far because parse_number stops at the slash and rejects the unread
    // rest.
    if (auto d = parse_date(t))
      return *d;
    return tl::unexpected("Cannot read the value \"" + t + "\" of key " + entry.key + " on line " +
                          std::to_string(line) +
                          ": it is neither a number nor a month-day-year date.");
  }
  if (auto a = parse_answer(t))
    return *a;
  return t;
}

} // namespace

// Copies digits and the decimal point to a plain string and keeps the sign apart. "-$1,234.50"
// sets negative, skips "$", collects "1234.50" and returns -1234.5.
std::optional<double> parse_number(std::string_view t) {
  std::size_t i = 0;
  bool negative = false;
  bool sign_seen = false;
  auto take_sign = [&] {
    // One sign at most: in "-$-5" the second is not taken, no digit follows, and the token is
    // refused.
    if (!sign_seen && i < t.size() && (t[i] == '-' || t[i] == '+')) {
      negative = t[i] == '-';
      sign_seen = true;
      ++i;
    }
  };
  take_sign();
  if (i < t.size() && t[i] == '$')
    ++i;
  take_sign(); // "$-5" as well as "-$5"
  std::string plain;
  bool digits = false;
  for (; i < t.size() && (is_digit(t[i]) || t[i] == ','); ++i) {
    if (t[i] == ',') {
      // A thousands comma stands between two digits.
      if (!digits || i + 1 >= t.size() || !is_digit(t[i + 1]))
        return std::nullopt;
      continue;
    }
    plain += t[i];
    digits = true;
  }
  // Digits may stand on either side of the point, so ".5" and "5." are numbers while "." alone is
  // not.
  if (i < t.size() && t[i] == '.') {
    plain += '.';
    for (++i; i < t.size() && is_digit(t[i]); ++i) {
      plain += t[i];
      digits = true;
    }
  }
  if (!digits || i != t.size())
    return std::nullopt;
  double v = 0.0;
  // from_chars ignores the locale, so the point is always the decimal mark. A value out of range
  // for double is refused.
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
  if (ec != std::errc{} || end != plain.data() + plain.size())
    return std::nullopt;
  return negative ? -v : v;
}

// "4/5/24" splits at positions 1 and 3 into "4", "5" and "24", which gives April 5, 2024.
std::optional<calendar_date> parse_date(std::string_view t) {
  const std::size_t first = t.find_first_of("-/");
  if (first == std::string_view::npos)
    return std::nullopt;
  const char sep = t[first];
  const std::size_t second = t.find(sep, first + 1);
  // Requires exactly two separators of the same kind: "4-5/2024" has no second "-", "1-2-3-4" has
  // one too many, and "1-2/3-4" has a slash between its dashes.
  if (second == std::string_view::npos ||
      t.find_first_of("-/", second + 1) != std::string_view::npos ||
      t.find_first_of("-/", first + 1) != second)
    return std::nullopt;
  const std::string_view ms = t.substr(0, first);
  const std::string_view ds = t.substr(first + 1, second - first - 1);
  const std::string_view ys = t.substr(second + 1);
  // An empty month or day passes this test but is refused by parse_digits.
  if (ms.size() > 2 || ds.size() > 2 || (ys.size() != 2 && ys.size() != 4))
    return std::nullopt;
  const auto m = parse_digits(ms);
  const auto d = parse_digits(ds);
  auto y = parse_digits(ys);
  if (!m || !d || !y)
    return std::nullopt;
  if (ys.size() == 2)
    *y += 2000;
  // The day is checked last, when year and month are known: 2/29/2024 passes, 2/29/2023 does not.
  if (*m < 1 || *m > 12 || *d < 1 || *d > days_in_month(*y, *m))
    return std::nullopt;
  return calendar_date{*y, *m, *d};
}

std::optional<answer> parse_answer(std::string_view t) {
  for (std::string_view w : {"y", "yes", "true", "1"})
    if (equals_ignoring_case(t, w))
      return answer::yes;
  for (std::string_view w : {"n", "no", "false", "0"})
    if (equals_ignoring_case(t, w))
      return answer::no;
  if (equals_ignoring_case(t, "n/a"))
    return answer::not_applicable;
  return std::nullopt;
}

std::string read_title(std::string_view text) {
  std::string_view first = text.substr(0, text.find('\n'));
  // Files with CRLF line ends would otherwise carry the "\r" into the results.
  if (!first.empty() && first.back() == '\r')
    first.remove_suffix(1);
  return std::string(first);
}

tl::expected<input_file, std::string> read_input(std::string_view text) {
  input_file result;
  result.title = read_title(text);
  const std::size_t end_of_title = text.find('\n');
  // A text of a single line, even an empty one, is valid and has a title but no keys.
  if (end_of_title == std::string_view::npos)
    return result;
  auto tokens = tokenize(text.substr(end_of_title + 1), 2);
  if (!tokens)
    return tl::unexpected(tokens.error());

  // A key opens at the first token after a ";" and at a line that begins with a word;
  // its values run until the next ";" or the next such line.
  key_entry* open = nullptr;
  for (const token& tok : *tokens) {
    if (tok.text == ";") {
      open = nullptr;
      continue;
    }
    // In "L1 Yes" the word "Yes" is a value, since a key is open and it is not first on its line.
    // A line that begins with a number continues the open key.
    if (is_letter(tok.text.front()) && (open == nullptr || tok.first_on_line)) {
      const std::size_t n = key_length(tok.text);
      result.entries.push_back({tok.text.substr(0, n), tok.line, {}});
      // Adding an entry may move the whole vector, so the pointer is taken anew after each
      // push_back.
      open = &result.entries.back();
      if (n == tok.text.size())
        continue;
      // "Code:AB" holds its first value right after the key.
      const std::string rest = tok.text.substr(n);
      // Free text skips classify, so an id such as "12-34" is kept as written instead of being
      // refused as a number.
      if (open->key.back() == ':')
        open->values.emplace_back(rest);
      else {
        auto v = classify(rest, *open, tok.line);
        if (!v)
          return tl::unexpected(v.error());
        open->values.push_back(std::move(*v));
      }
      continue;
    }
    // Reached by a number right after the title or after a ";", where no key is open.
    if (open == nullptr)
      return tl::unexpected("The value \"" + tok.text + "\" on line " + std::to_string(tok.line) +
                            " follows no key.");
    if (open->key.back() == ':') {
      // Keys ending in a colon hold free text (names, addresses, ids): kept as one text.
      if (open->values.empty())
        open->values.emplace_back(tok.text);
      else
        std::get<std::string>(open->values.back()) += " " + tok.text;
      continue;
    }
    auto v = classify(tok.text, *open, tok.line);
    if (!v)
      return tl::unexpected(v.error());
    open->values.push_back(std::move(*v));
  }
  return result;
}

std::string results_file_name(std::string_view input_name) {
  // The slash position keeps a dot in a folder name from being taken for an extension:
  // "dir.x/file" becomes "dir.x/file_out.txt", while "a/b.txt" becomes "a/b_out.txt".
  const std::size_t slash = input_name.find_last_of('/');
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = input_name.find_last_of('.');
  // A leading dot starts a hidden name, not an extension.
  if (dot != std::string_view::npos && dot > name_start)
    input_name = input_name.substr(0, dot);
  return std::string(input_name) + "_out.txt";
}

} // namespace ots
