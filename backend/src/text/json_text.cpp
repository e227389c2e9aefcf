#include "text/json_text.hpp"

#include <array>
#include <cstdint>
#include <cstring>

namespace quillix {
namespace {

// Bytes that JSON text cannot hold as they are: control characters, the quote and the backslash.
constexpr std::array<bool, 256> needs_escape = [] {
  std::array<bool, 256> table{};
  for (int byte = 0; byte < 0x20; ++byte) {
    table[static_cast<std::size_t>(byte)] = true;
  }
  table['"'] = true;
  table['\\'] = true;
  return table;
}();

constexpr std::uint64_t each_byte(unsigned char byte) {
  return 0x0101010101010101ULL * byte;
}

// True when one of the eight bytes of `word` is zero (exact as a whole, not per byte).
constexpr bool has_zero_byte(std::uint64_t word) {
  return ((word - each_byte(1)) & ~word & each_byte(0x80)) != 0;
}

// True when one of the eight bytes of `word` is below 0x20, a quote or a backslash.
constexpr bool word_needs_escape(std::uint64_t word) {
  return ((word - each_byte(0x20)) & ~word & each_byte(0x80)) != 0 ||
         has_zero_byte(word ^ each_byte('"')) || has_zero_byte(word ^ each_byte('\\'));
}

void append_escape(std::string& out, unsigned char byte) {
  switch (byte) {
  case '"':
    out += "\\\"";
    return;
  case '\\':
    out += "\\\\";
    return;
  case '\b':
    out += "\\b";
    return;
  case '\f':
    out += "\\f";
    return;
  case '\n':
    out += "\\n";
    return;
  case '\r':
    out += "\\r";
    return;
  case '\t':
    out += "\\t";
    return;
  default:
    constexpr std::string_view hex = "0123456789abcdef";
    out += "\\u00";
    out += hex[byte >> 4U];
    out += hex[byte & 0x0FU];
  }
}

} // namespace

void append_json_string(std::string& out, std::string_view utf8) {
  out.reserve(out.size() + utf8.size() + utf8.size() / 16 + 2);
  out += '"';
  std::size_t span_start = 0;
  std::size_t at = 0;
  while (at < utf8.size()) {
    // Eight bytes at a time through text that needs no escape.
    std::uint64_t word = 0;
    if (at + sizeof word <= utf8.size()) {
      std::memcpy(&word, utf8.data() + at, sizeof word);
      if (!word_needs_escape(word)) {
        at += sizeof word;
        continue;
      }
    }
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if (needs_escape[byte]) {
      out.append(utf8, span_start, at - span_start);
      append_escape(out, byte);
      span_start = at + 1;
    }
    ++at;
  }
  out.append(utf8, span_start, utf8.size() - span_start);
  out += '"';
}

} // namespace quillix
