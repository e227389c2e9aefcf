#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillix {

// The read error of a file whose bytes are not UTF-8.
inline constexpr std::string_view invalid_utf8_text = "stream did not contain valid UTF-8";

// One step through UTF-8 bytes: a character, or a maximal ill-formed subpart (code -1).
struct utf8_step {
  std::int32_t code;
  std::size_t length;
};

// Reads the character that starts at byte `at` (which must be inside `bytes`).
utf8_step next_code_point(std::string_view bytes, std::size_t at);

// True when all of `bytes` is well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes);

// The length of `bytes` without a character that is cut off at its end (the well-formed start of
// a sequence that the end interrupts).
std::size_t whole_characters_length(std::string_view bytes);

// Decodes `bytes` as UTF-8, replacing each maximal ill-formed subpart with one U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

} // namespace quillix
