#pragma once

// The set-up that the folder view tests of every system share.

#include "platform/folder_view.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillix::testing {

// An OpenTaxSolver-like folder "ots" with a folder and a file at its top, and a private folder
// "work" to show it in.
class folder_view_test : public ::testing::Test {
protected:
  scratch_folder scratch;
  std::string ots = scratch / "ots";
  std::string work = scratch / "work";

  void SetUp() override {
    write_file(inside(ots, "tax_form_files/US_1040/fed_out.txt"), "federal results");
    write_file(inside(ots, "top.txt"), "at the top");
    std::filesystem::create_directory(fs_path(work));
    std::filesystem::permissions(fs_path(work), std::filesystem::perms::owner_all);
  }

  // The entry `name` in the work folder.
  [[nodiscard]] std::string in_work(const std::string& name) const { return inside(work, name); }
};

} // namespace quillix::testing
