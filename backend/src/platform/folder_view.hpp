#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace quillix {

// The names of the entries of `folder` (a link to a folder is followed), in no particular order.
tl::expected<std::vector<std::string>, std::string> folder_entries(const std::string& folder);

// True when `a` and `b` name the same entry of one folder: the same bytes on POSIX systems; on
// Windows also when they differ only in case, as its file systems compare names.
bool same_entry_name(std::string_view a, std::string_view b);

// Entries of one folder shown inside another through links of the same names, for as long as the
// view lives: symbolic links on POSIX systems; on Windows junctions for folders and hard links for
// files, leaving out the entries that the file system cannot link so (folder_view.windows.cpp
// names them). A solver run in the work folder then finds a name that a return gives relative to
// the OpenTaxSolver folder, as it does when the release's own tools run it there.
class folder_view {
public:
  // In `folder`, a private folder that this process holds, removes every link left by an earlier
  // view, then links each of `names` to the entry of that name in `source`, skipping the names
  // that `folder` already holds. Fails with the system error text.
  static tl::expected<folder_view, std::string>
  show(const std::string& folder, const std::string& source, const std::vector<std::string>& names);

  folder_view(folder_view&&) noexcept;
  folder_view& operator=(folder_view&&) noexcept;
  folder_view(const folder_view&) = delete;
  folder_view& operator=(const folder_view&) = delete;
  // Removes the links of this view that are still the links it made.
  ~folder_view();

  // The names linked, in the order of `names`.
  [[nodiscard]] const std::vector<std::string>& linked() const;

private:
  struct state;
  explicit folder_view(std::unique_ptr<state> held);
  std::unique_ptr<state> state_;
};

} // namespace quillix
