#pragma once

// What the file listing tests of every system share.

#include <string>

namespace quillix::testing {

// The names that a listing of `folder` gives, sorted and joined by blanks; the failure text when
// the listing fails.
std::string names_listed(const std::string& folder);

} // namespace quillix::testing
