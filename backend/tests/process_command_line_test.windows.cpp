#include "platform/process_command_line.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <windows.h>
// Needs windows.h before it.
#include <shellapi.h>

namespace quillix {
namespace {

// The system's own splitting gives every argument back exactly, the program first.
TEST(process_command_line, the_system_splits_the_line_back_into_program_and_argument) {
  const std::string program = "C:\\Program Files\\ots\\bin\\taxsolve_US_1040_2025.exe";
  for (const char* argument : {"", " ", "a b", "\"", "\\", "a\\\\", "\\\"\\", "x\"y z\\\\\"",
                               "\t\n", "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC.txt"}) {
    const std::wstring line = testing::fs_path(windows_command_line(program, argument)).wstring();
    int count = 0;
    wchar_t** split = ::CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(count, 2) << argument;
    EXPECT_EQ(testing::utf8_text(split[0]), program);
    EXPECT_EQ(testing::utf8_text(split[1]), argument);
    ::LocalFree(split);
  }
}

} // namespace
} // namespace quillix
