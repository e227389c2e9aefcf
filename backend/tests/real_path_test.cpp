/*
 * Checks that real_path gives one spelling for a file however it is named, and no value for what
 * does not exist. The removal of the Windows prefix works on text alone, so its cases run on every
 * system.
 */
#include "platform/real_path.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

using testing::inside;
using testing::scratch_folder;
using testing::write_file;

TEST(real_path, gives_one_text_for_a_file_named_through_a_link_to_its_folder) {
  const scratch_folder scratch;
  write_file(scratch / "ots/tax_form_files/US_1040/example.txt", "Title: example\n");
  const auto direct = real_path(scratch / "ots/tax_form_files/US_1040/example.txt");
  ASSERT_TRUE(direct);
  // A path already resolved must come back unchanged.
  EXPECT_EQ(real_path(*direct), direct);
  EXPECT_EQ(real_path(inside(scratch / "ots/tax_form_files/US_1040/..", "US_1040/example.txt")),
            direct);
  // Stands after the checks that need no link, so that a skip loses only the rest.
  if (!testing::make_symbolic_link(scratch / "ots", scratch / "linked")) {
    GTEST_SKIP() << testing::no_symbolic_links;
  }
  EXPECT_EQ(real_path(scratch / "linked/tax_form_files/US_1040/example.txt"), direct);
  const auto folder = real_path(scratch / "linked");
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, real_path(scratch / "ots"));
}

TEST(real_path, gives_nothing_where_nothing_stands) {
  const scratch_folder scratch;
  EXPECT_FALSE(real_path(scratch / "missing.txt"));
  EXPECT_FALSE(real_path(""));
  // The length keeps the NUL and the b in the string; without it the text would end after the a.
  EXPECT_FALSE(real_path(std::string("a\0b", 3)));
}

TEST(real_path, drops_the_long_path_prefix_of_a_final_path) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"(\\?\C:\Users\ann\OTS)", R"(C:\Users\ann\OTS)"},
      {R"(\\?\UNC\server\share\OTS)", R"(\\server\share\OTS)"},
      {R"(C:\plain)", R"(C:\plain)"},
      {"/home/ann/ots", "/home/ann/ots"},
      {R"(\\?\)", ""},
  };
  // For a share, the prefix with UNC gives way to the two backslashes that begin a share's name. A
  // bare prefix leaves an empty text.
  for (const auto& [final_path, path] : cases) {
    EXPECT_EQ(without_long_path_prefix(final_path), path) << final_path;
  }
}

} // namespace
} // namespace quillix
