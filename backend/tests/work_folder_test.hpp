#pragma once

// What the work folder tests of every system share.

#include "platform/work_folder.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace quillix::testing {

// The work folder at `path`, opened; fails the test when it cannot be.
inline work_folder open_folder(const std::string& path) {
  auto folder = work_folder::open(path);
  EXPECT_TRUE(folder) << folder.error();
  if (!folder) {
    throw std::runtime_error(folder.error());
  }
  return std::move(*folder);
}

} // namespace quillix::testing
