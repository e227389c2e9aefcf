#pragma once

#include "platform/files.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace quillix {

// The private folder where solver runs keep their input and results files. Files in it are
// named by a plain name and never reached through a link.
class work_folder {
public:
  // Creates the folder `path` for this user alone, with any missing parents, or takes an
  // existing real folder of this user and makes it private. A link, a file, a folder of another
  // user or one that others may write to is refused, with the reason as the error text.
  static tl::expected<work_folder, std::string> open(const std::string& path);

  work_folder(work_folder&&) noexcept;
  work_folder& operator=(work_folder&&) noexcept;
  ~work_folder();

  // Waits up to `patience` until no other holder (in this or any other process) has the folder,
  // then holds it until this object ends.
  [[nodiscard]] file_result hold(std::chrono::milliseconds patience);

  // Removes every entry of the folder but its own lock file: files, links (never what they point
  // to) and folders with all they hold, so that nothing of an earlier run stands there.
  [[nodiscard]] file_result clear();

  // Creates or truncates the regular file `name` and writes `bytes` into it.
  [[nodiscard]] file_result write_file(std::string_view name, std::string_view bytes);

  // Removes the file `name`; a missing file is fine.
  [[nodiscard]] file_result remove_file(std::string_view name);

  // The bytes of the regular file `name`, at most read_size_limit of them; none when it is
  // missing.
  [[nodiscard]] tl::expected<std::optional<std::string>, std::string>
  read_file(std::string_view name) const;

  // Which file the regular file `name` is, so that a later look can tell it is still the same;
  // none when there is no such file.
  struct file_id {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool operator==(const file_id&) const = default;
  };
  [[nodiscard]] std::optional<file_id> identify(std::string_view name) const;

  // Removes the file `name` if it is still the file `id`; anything else there stays.
  void remove_if_same(std::string_view name, const file_id& id);

private:
  struct state;
  explicit work_folder(std::unique_ptr<state> held);
  std::unique_ptr<state> state_;
};

// The text for a folder that another run holds beyond the patience given.
inline constexpr std::string_view folder_busy_text = "another run is still using it";

// The text for a work file with another name, which Windows refuses as it does a link: the folder
// view makes hard links there.
inline constexpr std::string_view hard_link_text = "is a hard link";

} // namespace quillix
