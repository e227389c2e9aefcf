/*
 * Pins the one line of text that carries a program and its arguments to a Windows process. Only
 * text is compared and nothing is started.
 */
#include "platform/process_command_line.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

TEST(process_command_line, the_program_is_quoted_whole_and_a_plain_argument_stays_bare) {
  EXPECT_EQ(windows_command_line("C:\\Program Files\\ots\\bin\\solve.exe", "US_1040_2025.txt"),
            "\"C:\\Program Files\\ots\\bin\\solve.exe\" US_1040_2025.txt");
}

TEST(process_command_line, an_argument_is_quoted_by_the_windows_splitting_rules) {
  // In a\"b the backslash before the quote is doubled and the quote gets one of its own, giving
  // three. An empty argument needs its pair of quotes, or it would vanish from the line.
  const std::pair<const char*, const char*> cases[] = {
      {"", "\"\""},
      {"my return.txt", "\"my return.txt\""},
      {"tab\there", "\"tab\there\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      // Backslashes are doubled only before a quote, including the closing one.
      {"a\\b", "a\\b"},
      {"a\\b c\\", "\"a\\b c\\\\\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"end\\\\ x", "\"end\\\\ x\""},
      {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
  };
  for (const auto& [argument, quoted] : cases) {
    EXPECT_EQ(windows_command_line("p", argument), std::string("\"p\" ") + quoted) << argument;
  }
}

TEST(process_command_line, several_arguments_are_quoted_each_on_its_own) {
  const std::vector<std::string> arguments{"-o", "out file.pdf", "C:\\forms\\", ""};
  EXPECT_EQ(windows_command_line("p", arguments), "\"p\" -o \"out file.pdf\" C:\\forms\\ \"\"");
  EXPECT_EQ(windows_command_line("p", std::vector<std::string>{}), "\"p\"");
}

} // namespace
} // namespace quillix
