/*
 * Reads raw bytes as UTF-8 one step at a time. next_code_point does the decoding, and validating,
 * trimming and lossy conversion all call it, so they agree on what is ill-formed. A step has a
 * length of at least 1 even when it fails, so a loop that adds it moves forward.
 */
#include "text/utf8.hpp"

#include <cstring>

namespace quillix {

utf8_step next_code_point(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    return {lead, 1};
  }
  // Well-formed sequences (Unicode Table 3-7): the lead byte fixes the length and the range of
  // the second byte; every later byte is 80..BF.
  std::size_t length = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  std::int32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) {
      // A smaller second byte would spell a code below U+0800, which has a shorter form.
      second_low = 0xA0;
    } else if (lead == 0xED) {
      // A larger second byte would give a surrogate, D800..DFFF.
      second_high = 0x9F;
    }
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) {
      second_low = 0x90;
    } else if (lead == 0xF4) {
      second_high = 0x8F;
    }
  } else {
    return {-1, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char low = i == 1 ? second_low : 0x80;
    const unsigned char high = i == 1 ? second_high : 0xBF;
    if (at + i >= bytes.size() || byte(at + i) < low || byte(at + i) > high) {
      // The byte that broke the sequence is not consumed: E2 82 41 gives length 2, and the next
      // step reads 41 as a character.
      return {-1, i};
    }
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  return {code, length};
}

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    // Runs of ASCII, eight bytes at a time.
    std::uint64_t word = 0;
    if (at + sizeof word <= bytes.size()) {
      std::memcpy(&word, bytes.data() + at, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        at += sizeof word;
        continue;
      }
    }
    const utf8_step step = next_code_point(bytes, at);
    if (step.code < 0) {
      return false;
    }
    at += step.length;
  }
  return true;
}

std::size_t whole_characters_length(std::string_view bytes) {
  constexpr std::size_t longest = 4;
  // A cut-off sequence has at most three of its four bytes, so looking back three is enough.
  for (std::size_t back = 1; back < longest && back <= bytes.size(); ++back) {
    const std::size_t start = bytes.size() - back;
    const auto byte = static_cast<unsigned char>(bytes[start]);
    if ((byte & 0xC0) == 0x80) {
      continue; // a continuation byte: its lead lies further back
    }
    const utf8_step step = next_code_point(bytes, start);
    const bool lead = byte >= 0xC2 && byte <= 0xF4;
    // The failed step must reach the very end to count as cut off. For 61 E2 82, start is 1 and
    // the step's length 2, which makes 3, so the result is 1.
    return lead && step.code < 0 && start + step.length == bytes.size() ? start : bytes.size();
  }
  return bytes.size();
}

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const utf8_step step = next_code_point(bytes, at);
    if (step.code < 0) {
      text += "\xEF\xBF\xBD";
    } else {
      text.append(bytes.substr(at, step.length));
    }
    at += step.length;
  }
  return text;
}

} // namespace quillix
