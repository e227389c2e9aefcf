/*
 * Checks that real_path on Windows resolves other letter cases, dot-dot steps and junctions to the
 * one path of the file.
 */
#include "platform/junction.windows.hpp"
#include "platform/real_path.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <windows.h>

namespace quillix {
namespace {

using testing::fs_path;
using testing::scratch_folder;
using testing::write_file;

TEST(real_path, spells_a_name_as_the_file_system_holds_it_and_follows_a_junction) {
  const scratch_folder scratch;
  write_file(scratch / "OTS/tax_form_files/Example.txt", "Title: example\n");
  const auto direct = real_path(scratch / "OTS/tax_form_files/Example.txt");
  ASSERT_TRUE(direct);
  // Looks only at the first four characters, the length of the prefix, so finding nothing means
  // that the path does not begin with it.
  EXPECT_EQ(direct->substr(0, 4).find(R"(\\?\)"), std::string::npos) << *direct;
  // Names are not told apart by case on Windows: the path given back is the one name.
  EXPECT_EQ(real_path(scratch / "ots/TAX_FORM_FILES/example.txt"), direct);
  EXPECT_EQ(real_path(scratch / "OTS/tax_form_files/../tax_form_files/Example.txt"), direct);
  // The checks above need no junction and have run by now.
  if (!testing::folders_can_be_shown()) {
    GTEST_SKIP() << testing::no_junctions;
  }
  // The answer is a Windows error code, and NO_ERROR means that the junction stands.
  ASSERT_EQ(windows::make_junction(fs_path(scratch / "linked").wstring(),
                                   fs_path(scratch / "OTS").wstring()),
            DWORD{NO_ERROR});
  EXPECT_EQ(real_path(scratch / "linked/tax_form_files/Example.txt"), direct);
}

} // namespace
} // namespace quillix
