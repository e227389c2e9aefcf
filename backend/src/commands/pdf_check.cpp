#include "commands/pdf_check.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace quillix {
namespace {

// The PDF's white-space characters: NUL, tab, LF, FF, CR and blank.
bool is_pdf_space(char c) {
  return c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool is_delimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
         c == '}' || c == '/' || c == '%';
}

// Reads the PDF tokens of `bytes` from a position: numbers, keywords and names, white space
// between them skipped.
class scanner {
public:
  scanner(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}

  [[nodiscard]] std::size_t at() const { return at_; }

  void skip_space() {
    while (at_ < bytes_.size() && is_pdf_space(bytes_[at_])) {
      ++at_;
    }
  }

  // Takes `word` when it stands next, as a whole token.
  bool take(std::string_view word) {
    skip_space();
    if (bytes_.substr(at_, word.size()) != word) {
      return false;
    }
    const std::size_t end = at_ + word.size();
    if (end < bytes_.size() && !is_pdf_space(bytes_[end]) && !is_delimiter(bytes_[end]) &&
        !is_delimiter(word.back())) {
      return false;
    }
    at_ = end;
    return true;
  }

  // Takes an unsigned decimal number of at most 19 digits.
  std::optional<std::uint64_t> number() {
    skip_space();
    std::uint64_t value = 0;
    const char* first = bytes_.data() + at_;
    const char* last = bytes_.data() + std::min(bytes_.size(), at_ + 19);
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first ||
        (end < bytes_.data() + bytes_.size() && *end >= '0' && *end <= '9')) {
      return std::nullopt;
    }
    at_ += static_cast<std::size_t>(end - first);
    return value;
  }

  // Takes "N G obj" and gives N.
  std::optional<std::uint64_t> object_start() {
    const auto number_taken = number();
    if (!number_taken || !number() || !take("obj")) {
      return std::nullopt;
    }
    return number_taken;
  }

  // Takes a dictionary, nested ones and strings inside it skipped whole, and gives its text.
  std::optional<std::string_view> dictionary() {
    skip_space();
    const std::size_t start = at_;
    if (bytes_.substr(at_, 2) != "<<") {
      return std::nullopt;
    }
    std::size_t depth = 0;
    while (at_ < bytes_.size()) {
      const char c = bytes_[at_];
      if (c == '(') {
        skip_string();
        continue;
      }
      if (bytes_.substr(at_, 2) == "<<") {
        ++depth;
        at_ += 2;
      } else if (bytes_.substr(at_, 2) == ">>") {
        at_ += 2;
        if (--depth == 0) {
          return bytes_.substr(start, at_ - start);
        }
      } else {
        ++at_;
      }
    }
    return std::nullopt;
  }

private:
  // Skips a literal string with its nested parentheses and escapes.
  void skip_string() {
    std::size_t depth = 0;
    while (at_ < bytes_.size()) {
      const char c = bytes_[at_++];
      if (c == '\\') {
        ++at_;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        return;
      }
    }
    // An escape as the last byte steps past the end.
    at_ = std::min(at_, bytes_.size());
  }

  std::string_view bytes_;
  std::size_t at_;
};

// Where the value of the key `name` starts in a dictionary's text, if the key is there.
std::optional<std::size_t> key_value(std::string_view dictionary, std::string_view name) {
  for (std::size_t at = dictionary.find(name); at != std::string_view::npos;
       at = dictionary.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if (end < dictionary.size() &&
        (is_pdf_space(dictionary[end]) || is_delimiter(dictionary[end]))) {
      return end;
    }
  }
  return std::nullopt;
}

// The object number of the reference "N G R" that the key `name` holds.
std::optional<std::uint64_t> reference(std::string_view dictionary, std::string_view name) {
  const auto value = key_value(dictionary, name);
  if (!value) {
    return std::nullopt;
  }
  scanner read(dictionary, *value);
  const auto number = read.number();
  if (!number || !read.number() || !read.take("R")) {
    return std::nullopt;
  }
  return number;
}

// True when the dictionary's /Type is the name `type`.
bool has_type(std::string_view dictionary, std::string_view type) {
  const auto value = key_value(dictionary, "/Type");
  return value && scanner(dictionary, *value).take(type);
}

// True when an object anywhere in the file says "/Type /Page": a page, not the tree of pages.
bool has_page(std::string_view bytes) {
  for (std::size_t at = bytes.find("/Type"); at != std::string_view::npos;
       at = bytes.find("/Type", at + 1)) {
    if (scanner(bytes, at + 5).take("/Page")) {
      return true;
    }
  }
  return false;
}

struct table_entry {
  std::uint64_t number;
  std::uint64_t offset;
};

// Why the cross-reference table that `read` stands at (after "xref") is broken, if it is; its
// in-use entries go to `entries`, its trailer dictionary to `trailer`.
std::optional<std::string> read_table(scanner& read, std::size_t size,
                                      std::vector<table_entry>& entries,
                                      std::string_view& trailer) {
  const std::string broken = "its cross-reference table is broken";
  while (!read.take("trailer")) {
    const auto first = read.number();
    const auto count = read.number();
    // An entry takes at least 18 bytes: no count can pass what is left of the file.
    if (!first || !count || *count > (size - read.at()) / 18) {
      return broken;
    }
    for (std::uint64_t i = 0; i < *count; ++i) {
      const auto offset = read.number();
      const auto generation = read.number();
      if (!offset || !generation) {
        return broken;
      }
      if (read.take("n")) {
        entries.push_back({*first + i, *offset});
      } else if (!read.take("f")) {
        return broken;
      }
    }
  }
  const auto dictionary = read.dictionary();
  if (!dictionary) {
    return "its trailer is broken";
  }
  trailer = *dictionary;
  return std::nullopt;
}

// Why the cross-reference table that `read` stands at does not lead to the file's objects, if it
// does not.
std::optional<std::string> table_problem(std::string_view bytes, scanner read) {
  std::vector<table_entry> entries;
  std::string_view trailer;
  if (auto problem = read_table(read, bytes.size(), entries, trailer)) {
    return problem;
  }
  const auto root = reference(trailer, "/Root");
  if (!root) {
    return "its trailer names no /Root";
  }
  bool root_listed = false;
  for (const auto& [number, offset] : entries) {
    if (offset >= bytes.size() ||
        scanner(bytes, static_cast<std::size_t>(offset)).object_start() != number) {
      return "object " + std::to_string(number) + " is not where its cross-reference table says";
    }
    root_listed = root_listed || number == *root;
  }
  // An update lists only what it changed; the section before it may hold the root.
  if (!root_listed && !key_value(trailer, "/Prev")) {
    return "its cross-reference table does not list its /Root";
  }
  return std::nullopt;
}

// Why the cross-reference stream at `read` is not one, if it is not.
std::optional<std::string> stream_problem(scanner read) {
  const auto dictionary = read.dictionary();
  if (!dictionary || !has_type(*dictionary, "/XRef") || !read.take("stream")) {
    return "its cross-reference stream is not where \"startxref\" says";
  }
  if (!reference(*dictionary, "/Root")) {
    return "its cross-reference stream names no /Root";
  }
  return std::nullopt;
}

} // namespace

std::optional<std::string> pdf_problem(std::string_view bytes) {
  constexpr std::string_view header = "%PDF-";
  constexpr std::string_view end_marker = "%%EOF";
  if (bytes.substr(0, header.size()) != header) {
    return "it does not start with \"%PDF-\"";
  }
  std::size_t end = bytes.size();
  while (end > 0 && is_pdf_space(bytes[end - 1])) {
    --end;
  }
  if (end < header.size() + end_marker.size() ||
      bytes.substr(end - end_marker.size(), end_marker.size()) != end_marker) {
    return "it does not end with \"%%EOF\"";
  }
  const std::size_t marker = end - end_marker.size();
  const std::size_t start_line = bytes.substr(0, marker).rfind("startxref");
  if (start_line == std::string_view::npos) {
    return "it has no \"startxref\"";
  }
  scanner line(bytes, start_line + 9);
  const auto offset = line.number();
  line.skip_space();
  if (!offset || line.at() != marker) {
    return "its \"startxref\" is not followed by an offset";
  }
  if (*offset >= bytes.size()) {
    return "its \"startxref\" points past its end";
  }
  scanner read(bytes, static_cast<std::size_t>(*offset));
  std::optional<std::string> problem;
  if (read.take("xref")) {
    problem = table_problem(bytes, read);
  } else if (read.object_start()) {
    problem = stream_problem(read);
  } else {
    problem = "there is no cross-reference table where \"startxref\" says";
  }
  if (problem) {
    return problem;
  }
  if (!has_page(bytes)) {
    return "it has no pages";
  }
  return std::nullopt;
}

} // namespace quillix
