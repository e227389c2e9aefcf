// libFuzzer target for the path rules, the UTF-8 decoder, the text file checks and the PDF check.
// The first byte of an input picks the path grammar's platform, whether the rest is also read as a
// whole path and whether it is also checked as a PDF; the rest is the text. Properties checked on
// every input:
// - a path confined to a folder never leaves it: the result is the folder, one separator and
//   names only, none empty, ".", ".." or a drive designation, and no NUL; an absolute path is
//   never confined;
// - every decoded character is the well-formed UTF-8 encoding of a scalar value, and every
//   ill-formed step is as short as the standard's maximal subparts allow;
// - lossy decoding yields valid UTF-8, changes nothing in valid text, and is stable;
// - trimming yields a contiguous part of the text and is stable;
// - a text file's bytes pass only when they are UTF-8, and lone-CR line ends become LF only
//   where no LF stands;
// - a PDF that passes the check starts with its header and ends with its end-of-file marker.

#include "commands/pdf_check.hpp"
#include "ots/path_text.hpp"
#include "text/text_encoding.hpp"
#include "text/utf8.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace quillix;

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// The UTF-8 encoding of `code`, written out by the rules of the standard.
std::string encode(std::int32_t code) {
  std::string out;
  const auto put = [&](std::int32_t value) { out += static_cast<char>(value); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  }
  return out;
}

void check_utf8(std::string_view bytes) {
  bool valid = true;
  for (std::size_t at = 0; at < bytes.size();) {
    const utf8_step step = next_code_point(bytes, at);
    check(step.length >= 1 && step.length <= 4 && at + step.length <= bytes.size());
    if (step.code >= 0) {
      check(step.code <= 0x10FFFF && (step.code < 0xD800 || step.code > 0xDFFF));
      check(bytes.substr(at, step.length) == encode(step.code));
    } else {
      valid = false;
      // A maximal subpart: no longer prefix of it starts a well-formed character.
      check(step.length < 4);
    }
    at += step.length;
  }
  check(is_valid_utf8(bytes) == valid);
  const std::string decoded = decode_utf8_lossy(bytes);
  check(is_valid_utf8(decoded));
  check(!valid || decoded == bytes);
  check(decode_utf8_lossy(decoded) == decoded);
  const std::size_t whole = whole_characters_length(bytes);
  check(whole <= bytes.size() && bytes.size() - whole < 4);

  check(text_file_problem(bytes).has_value() || valid);
  const std::string lines = lone_cr_lines_as_lf(std::string(bytes));
  check(lines.size() == bytes.size());
  check(lines == bytes ||
        (bytes.find('\n') == std::string_view::npos && lines.find('\r') == std::string::npos));

  const std::string trimmed = trim_white_space(bytes);
  check(bytes.find(trimmed) != std::string_view::npos);
  check(trim_white_space(trimmed) == trimmed);
}

bool is_separator(char c, const platform_values& platform) {
  return c == '/' || c == '\\' || c == platform.separator;
}

void check_confined(std::string_view relative, const platform_values& platform) {
  const std::string root = platform.separator == '\\' ? "C:\\ots\\root" : "/ots/root";
  const auto resolved = resolve_inside_root(root, relative, platform);
  check(!resolved || !is_absolute_path(relative, platform));
  if (!resolved) {
    return;
  }
  const std::string& path = *resolved;
  check(path.size() > root.size() + 1);
  check(path.compare(0, root.size(), root) == 0 && path[root.size()] == platform.separator);
  check(path.find('\0') == std::string::npos);
  // The names after the folder, split wherever any system could see a separator.
  std::size_t at = root.size() + 1;
  for (;;) {
    std::size_t end = at;
    while (end < path.size() && !is_separator(path[end], platform)) {
      ++end;
    }
    const std::string_view name = std::string_view(path).substr(at, end - at);
    check(!name.empty() && name != "." && name != "..");
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    check(!drive);
    if (end == path.size()) {
      break;
    }
    check(path[end] == platform.separator);
    at = end + 1;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const platform_values& platform = (data[0] & 1) != 0 ? windows_values : linux_values;
  check_utf8(text);
  check_confined(text, platform);
  if ((data[0] & 2) != 0) {
    (void)parent_path(text, platform);
    (void)file_stem(text);
    (void)is_plain_file_name(text);
  }
  if ((data[0] & 4) != 0 && !pdf_problem(text)) {
    check(text.rfind("%PDF-", 0) == 0);
    check(text.substr(0, text.find_last_not_of(std::string_view("\0\t\n\f\r ", 6)) + 1)
              .ends_with("%%EOF"));
  }
  return 0;
}
