#include "platform/error_text.hpp"

#include <gtest/gtest.h>
#include <windows.h>

namespace quillix {
namespace {

// The wording of the system's messages depends on the Windows version, its language and on Wine,
// so these tests look at the form of the texts, not at their words.

TEST(error_text, system_errors_read_as_description_then_code) {
  const std::string text = system_error_text(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(text.rfind(" (os error 2)"), text.size() - 13) << text;
  EXPECT_NE(system_error_text(ERROR_ACCESS_DENIED), text);
}

TEST(error_text, last_error_reads_the_threads_last_error) {
  ::SetLastError(ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(last_error_text(), system_error_text(ERROR_PATH_NOT_FOUND));
}

TEST(error_text, a_code_without_a_message_still_shows_its_number) {
  EXPECT_EQ(system_error_text(0x2000ABCD), "Unknown error (os error 536914893)");
}

TEST(error_text, codes_above_the_signed_range_show_as_the_system_numbers_them) {
  // An HRESULT, as some functions report: 0x80070005 is "access denied".
  const std::string text = system_error_text(static_cast<int>(0x80070005U));
  EXPECT_NE(text.find(" (os error 2147942405)"), std::string::npos) << text;
}

} // namespace
} // namespace quillix
