/*
 * Checks the form of system error texts without fixing their wording, using error codes that the
 * test support supplies.
 */
#include "platform/error_text.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

TEST(error_text, every_text_is_the_description_then_the_code) {
  for (const int code : {testing::codes.missing_file, testing::codes.missing_folder,
                         testing::codes.folder_read_as_file, testing::codes.file_as_folder}) {
    const std::string text = system_error_text(code);
    const std::string tail = " (os error " + std::to_string(code) + ")";
    // Ensures that the description is not empty; back() below would be undefined on an empty
    // string.
    ASSERT_GT(text.size(), tail.size()) << text;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    const std::string description = text.substr(0, text.size() - tail.size());
    // Messages from Windows end in a line break, which must not reach the text.
    EXPECT_EQ(description.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_NE(description.back(), ' ') << text;
    EXPECT_NE(description.back(), '\t') << text;
  }
}

} // namespace
} // namespace quillix
