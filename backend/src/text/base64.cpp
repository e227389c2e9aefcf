/*
 * Turns bytes into padded base64 text and back by packing three bytes, or four characters, into
 * the low 24 bits of an integer and cutting that at the other width. Both directions rest on one
 * alphabet string: the encoder indexes it, and the decoder looks characters up in a reverse table
 * built from it at compile time. The decoder returns nothing at the first fault it meets, dropping
 * the bytes built so far.
 */
#include "text/base64.hpp"

#include <array>
#include <cstdint>

namespace quillix {
namespace {

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Real sextets run from 0 to 63, so this value cannot be mistaken for one.
constexpr std::uint8_t not_base64 = 0xFF;

// Each character's six bits, or not_base64.
constexpr std::array<std::uint8_t, 256> sextets = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(not_base64);
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}();

} // namespace

std::string base64_encode(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    const std::uint32_t group =
        static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 16 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
        static_cast<unsigned char>(bytes[at + 2]);
    text += alphabet[group >> 18];
    text += alphabet[(group >> 12) & 0x3F];
    text += alphabet[(group >> 6) & 0x3F];
    text += alphabet[group & 0x3F];
  }
  const std::size_t left = bytes.size() - at;
  // One byte left over gives two characters and two "=": "f" is 0x66, so the group 0x660000 yields
  // 25 and 32, which is "Zg==".
  if (left > 0) {
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 16;
    if (left == 2) {
      group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    }
    text += alphabet[group >> 18];
    text += alphabet[(group >> 12) & 0x3F];
    text += left == 2 ? alphabet[(group >> 6) & 0x3F] : '=';
    text += '=';
  }
  return text;
}

std::optional<std::string> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    return std::nullopt;
  }
  // Counts two at most, so in "====" the first two are looked up as characters and refused.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    const std::size_t characters = last ? 4 - padding : 4;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const std::uint8_t sextet =
          i < characters ? sextets[static_cast<unsigned char>(text[at + i])] : 0;
      if (sextet == not_base64) {
        return std::nullopt;
      }
      group = group << 6 | sextet;
    }
    // "Zh==" keeps one byte, but its group is 0x661000, whose low 16 bits are not zero.
    const std::size_t kept = characters - 1;
    // The bits past the last byte must be zero, so that each byte string has one encoding.
    if (kept < 3 && (group & ((1U << (8 * (3 - kept))) - 1)) != 0) {
      return std::nullopt;
    }
    for (std::size_t i = 0; i < kept; ++i) {
      bytes += static_cast<char>((group >> (16 - 8 * i)) & 0xFF);
    }
  }
  return bytes;
}

} // namespace quillix
