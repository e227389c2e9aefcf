#include "text/base64.hpp"

#include <gtest/gtest.h>
#include <string>

namespace quillix {
namespace {

TEST(base64, encodes_the_rfc_4648_vectors_and_decodes_them_back) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      // The last two letters of the alphabet, and bytes above 0x7F.
      {"\xFB\xFF\xBF", "+/+/"},
      {std::string("\0\0\0", 3), "AAAA"},
      {"%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", "JVBERi0xLjcKJeLjz9MK"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(base64_encode(bytes), text) << text;
    EXPECT_EQ(base64_decode(text), bytes) << text;
  }
}

TEST(base64, every_byte_value_round_trips_at_every_length_remainder) {
  std::string all;
  for (int value = 0; value < 256; ++value) {
    all += static_cast<char>(value);
  }
  // 256, 257 and 258 bytes end with a whole group, one byte and two bytes past one.
  for (const std::string& bytes : {all, all + all.substr(0, 1), all + all.substr(255)}) {
    const std::string text = base64_encode(bytes);
    EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
    EXPECT_EQ(base64_decode(text), bytes) << text;
  }
  for (int value = 0; value < 256; ++value) {
    const std::string one(1, static_cast<char>(value));
    EXPECT_EQ(base64_decode(base64_encode(one)), one) << value;
  }
}

TEST(base64, decoding_refuses_anything_but_the_exact_encoding) {
  const char* const cases[] = {
      // Wrong length.
      "Zg",
      "Zg=",
      "Zm9vY",
      "Zm9vYg",
      "A",
      // Characters outside the alphabet, URL-safe letters among them.
      "Zm9*",
      "Zm9-",
      "Zm9_",
      "Zm 9",
      "Zm9\n",
      " Zm9",
      "Zm\xC3\xA9",
      // Padding anywhere but at the end, or too much of it.
      "=Zm9",
      "Z=m9",
      "Zg==Zm9v",
      "Zm9v====",
      "Z===",
      "====",
      // Bits set past the last byte: "Zh==" and "Zm9=" would decode to "f" and "fo" too.
      "Zh==",
      "Zm9=",
  };
  for (const char* text : cases) {
    EXPECT_EQ(base64_decode(text), std::nullopt) << text;
  }
  EXPECT_EQ(base64_decode(std::string("Zm9\0", 4)), std::nullopt);
}

} // namespace
} // namespace quillix
