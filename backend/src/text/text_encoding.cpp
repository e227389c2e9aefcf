#include "text/text_encoding.hpp"

#include "text/utf8.hpp"

#include <algorithm>

namespace quillix {
namespace {

constexpr std::string_view save_as_utf8 = "; save it as UTF-8 and load it again.";

// A control character that no text file holds: all of C0 but tab, LF, VT, FF, CR and ESC, and DEL.
bool is_binary_control(unsigned char byte) {
  return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\v' && byte != '\f' &&
          byte != '\r' && byte != 0x1B) ||
         byte == 0x7F;
}

// The bytes at and above 0x80 that Windows-1252 leaves unassigned; Latin-1 has C1 controls there.
bool is_unassigned_in_1252(unsigned char byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

} // namespace

std::optional<std::string> text_file_problem(std::string_view bytes) {
  const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  // UTF-32's little-endian mark begins with UTF-16's, so it is looked for first.
  if (starts(std::string_view("\xFF\xFE\0\0", 4)) || starts(std::string_view("\0\0\xFE\xFF", 4))) {
    return "it is UTF-32 text (it starts with a byte-order mark)" + std::string(save_as_utf8);
  }
  if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    return "it is UTF-16 text (it starts with a byte-order mark)" + std::string(save_as_utf8);
  }
  const auto byte_at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::size_t controls = 0;
  bool nul = false;
  bool latin1 = true;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    nul = nul || byte_at(i) == 0;
    controls += is_binary_control(byte_at(i)) ? 1 : 0;
    latin1 = latin1 && !is_unassigned_in_1252(byte_at(i));
  }
  // A stray control character or three may stand in a text file; a binary file has NUL bytes or
  // many of them.
  if (nul || (controls >= 4 && controls * 16 > bytes.size())) {
    return "it is a binary file, not text (it holds NUL bytes or other control characters).";
  }
  if (is_valid_utf8(bytes)) {
    return std::nullopt;
  }
  if (latin1) {
    return "it is not UTF-8 but looks like Latin-1 (Windows-1252) text" + std::string(save_as_utf8);
  }
  return std::string(invalid_utf8_text);
}

std::string lone_cr_lines_as_lf(std::string text) {
  if (text.find('\n') != std::string::npos) {
    return text;
  }
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

} // namespace quillix
