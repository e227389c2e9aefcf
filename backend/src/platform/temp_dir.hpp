#pragma once

#include <string>
#include <tl/expected.hpp>

namespace quillix {

// The user's temporary folder.
std::string temp_dir();

// Where a folder of this user's own lies: the folder to put it in, and its name there.
struct own_folder_place {
  std::string parent;
  std::string name;
};

// The place of the folder named `name` where this user's solver runs keep their files, of this
// user alone: on POSIX systems `name` in the session's runtime folder ($XDG_RUNTIME_DIR, when it
// names a whole path), else `name` followed by "-" and the user's id in the temporary folder, which
// every user shares; on Windows `name` in the user's own temporary folder.
own_folder_place own_folder_in_temp(const std::string& name);

// A new folder of this user alone in the temporary folder, named `name`, "-" and characters
// chosen at random, so that no one could have taken its name first; the system error text when
// none can be made.
tl::expected<std::string, std::string> fresh_folder_in_temp(const std::string& name);

// Removes the empty folder `path`; the system error text when it cannot.
tl::expected<void, std::string> remove_empty_folder(const std::string& path);

} // namespace quillix
