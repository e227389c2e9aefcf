/*
 * Pins which decision parse_command_line reaches for a list of arguments, and the wording of the
 * help and version texts. A decision is a variant holding a window to run, help, version or a
 * usage error, so the tests first check which alternative is held and then read its fields. The
 * arguments are passed without the program's own name.
 */
#include "command_line.hpp"

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace quillix {
namespace {

CommandLine parse(std::initializer_list<std::string_view> args, bool automation_build = false) {
  const std::vector<std::string_view> list(args);
  return parse_command_line(list, automation_build);
}

// The whole expected message: the problem, then a hint on a second line with no newline after it.
std::string usage(const std::string& problem) {
  return "quillix: " + problem + "\nTry 'quillix --help' for more information.";
}

// Arguments that must open the window; `file` is empty when the window starts without a document.
struct run_case {
  std::vector<std::string_view> args;
  std::optional<std::string> file;
};

// A lone "-" counts as a name, and after "--" even "--help" is one. A "--" with nothing behind it
// is the same as no arguments.
TEST(command_line, runs_the_window_with_at_most_one_file_or_folder) {
  const run_case cases[] = {
      {{}, std::nullopt},
      {{"return.txt"}, "return.txt"},
      {{"/home/me/2025 return.txt"}, "/home/me/2025 return.txt"},
      // A folder goes through as it was given, its final separator too: the page tells a folder.
      {{"/home/me/taxes/2025/"}, "/home/me/taxes/2025/"},
      {{"2025"}, "2025"},
      {{"."}, "."},
      {{"-"}, "-"},
      {{"--", "-starts-with-a-dash.txt"}, "-starts-with-a-dash.txt"},
      {{"--", "--help"}, "--help"},
      {{"--"}, std::nullopt},
  };
  for (const auto& [args, file] : cases) {
    const CommandLine decision = parse_command_line(args, false);
    const auto* run = std::get_if<RunWindow>(&decision);
    // Stops the test here on a wrong alternative, since the next lines read through the pointer.
    ASSERT_NE(run, nullptr) << ::testing::PrintToString(args);
    EXPECT_EQ(run->file, file) << ::testing::PrintToString(args);
    EXPECT_FALSE(run->automation);
  }
}

// Arguments are judged from left to right and the rest is ignored once one decides: "--bogus"
// after "--help" is no error, while "-x" before "--help" is one in the next test.
TEST(command_line, the_first_of_help_and_version_decides) {
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"--help"})));
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"-h"})));
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"return.txt", "--help"})));
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"--help", "--version", "--bogus"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(parse({"--version"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(parse({"-V"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(parse({"--version", "--help"})));
}

// Options match whole and by case, so "--HELP" and "--help=yes" are both unknown. An empty
// argument is an error of its own rather than a start without a file.
TEST(command_line, unusable_arguments_get_a_message_naming_the_problem) {
  const std::pair<std::vector<std::string_view>, std::string> cases[] = {
      {{"--bogus"}, usage("unknown option '--bogus'")},
      {{"-x", "--help"}, usage("unknown option '-x'")},
      {{"--HELP"}, usage("unknown option '--HELP'")},
      {{"--help=yes"}, usage("unknown option '--help=yes'")},
      {{"--automation"}, usage("unknown option '--automation'")},
      {{"a.txt", "b.txt"}, usage("more than one file given; Quillix opens one file at a time")},
      {{""}, usage("the file name is empty")},
  };
  for (const auto& [args, message] : cases) {
    const CommandLine decision = parse_command_line(args, false);
    const auto* error = std::get_if<UsageError>(&decision);
    ASSERT_NE(error, nullptr) << ::testing::PrintToString(args);
    EXPECT_EQ(error->message, message);
  }
}

// The second argument of parse stands for the kind of build; without it the same option is refused
// as unknown.
TEST(command_line, automation_is_an_option_of_test_builds_only) {
  const CommandLine decision = parse({"--automation", "return.txt"}, true);
  const auto* run = std::get_if<RunWindow>(&decision);
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->automation);
  EXPECT_EQ(run->file, "return.txt");
  EXPECT_TRUE(std::holds_alternative<UsageError>(parse({"--automation"}, false)));
}

TEST(command_line, help_names_the_usage_and_both_options_and_version_names_the_release) {
  const std::string help = help_text();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check.
  EXPECT_EQ(help.rfind("Usage: quillix [OPTION]... [FILE | FOLDER]\n", 0), 0U);
  // The sentences as a reader sees them, whatever the lines they are broken into.
  const std::string prose = std::regex_replace(help, std::regex("\n(?!\n)"), " ");
  EXPECT_NE(prose.find("With a FILE, the window opens that return as its document. With a FOLDER, "
                       "the window opens it as the return of one tax year: every form's file in "
                       "it."),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("-h, --help"), std::string::npos);
  EXPECT_NE(help.find("-V, --version"), std::string::npos);
  // One line, program name then version, as help2man and packaging tools read it.
  EXPECT_TRUE(std::regex_match(version_text(), std::regex("quillix [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version_text();
}

} // namespace
} // namespace quillix
