#include "commands/work_run.hpp"

#include "commands/commands.hpp"
#include "ots/path_text.hpp"
#include "platform/temp_dir.hpp"

#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace quillix {
namespace {

inline constexpr std::string_view work_folder_name = "quillix-tax-work";

// The copies of a return and its results that this process's last run left in the work folder.
struct run_copies {
  std::vector<std::pair<std::string, work_folder::file_id>> files;
};
std::optional<run_copies>& last_run_copies() {
  static std::optional<run_copies> copies;
  return copies;
}

// The fresh folder that this process's runs use instead, once they found the usual one, `usual`,
// taken.
struct fresh_folder {
  std::mutex guard;
  std::string usual;
  std::optional<std::string> path;
};
fresh_folder& fresh_work_dir() {
  static fresh_folder fresh;
  return fresh;
}

} // namespace

std::string work_dir_path() {
  auto& fresh = fresh_work_dir();
  const std::lock_guard lock(fresh.guard);
  const own_folder_place place = own_folder_in_temp(std::string(work_folder_name));
  std::string usual = join_path(place.parent, place.name, current_platform);
  if (fresh.path && fresh.usual == usual) {
    return *fresh.path;
  }
  // In the temporary folder that every user shares, another user can take the usual name first
  // (a folder, a file, a link or a pipe of theirs): that must not stop every run.
  if (work_folder::open(usual)) {
    return usual;
  }
  if (auto made = fresh_folder_in_temp(place.name)) {
    fresh.usual = std::move(usual);
    fresh.path = std::move(*made);
    return *fresh.path;
  }
  // Where none can be made either, the run says what is in the way.
  return usual;
}

result<work_folder> take_work_folder(const std::string& work_dir, const run_limits& limits) {
  auto folder = work_folder::open(work_dir);
  if (!folder) {
    return fail("Could not create work directory " + work_dir + ": " + folder.error());
  }
  // Held from writing the input until the results are read, so that a run in another window
  // cannot swap either file meanwhile. Another run ends within its own limits.
  const auto patience = limits.time_limit + limits.pipe_grace + std::chrono::seconds(5);
  if (const auto held = folder->hold(patience); !held) {
    return fail("Could not lock work directory " + work_dir + ": " + held.error());
  }
  if (const auto cleared = folder->clear(); !cleared) {
    return fail("Could not clear work directory " + work_dir + ": " + cleared.error());
  }
  return std::move(*folder);
}

void note_run_copies(const work_folder& folder, const std::vector<std::string>& names) {
  run_copies copies;
  for (const std::string& name : names) {
    if (const auto id = folder.identify(name)) {
      copies.files.emplace_back(name, *id);
    }
  }
  last_run_copies() = std::move(copies);
}

std::string duration_text(std::chrono::milliseconds span) {
  const auto count = span.count();
  if (count % 1000 != 0) {
    return std::to_string(count) + " milliseconds";
  }
  return std::to_string(count / 1000) + (count == 1000 ? " second" : " seconds");
}

void remove_run_copies() {
  auto& copies = last_run_copies();
  auto& fresh = fresh_work_dir();
  const bool own_folder = [&] {
    const std::lock_guard lock(fresh.guard);
    return fresh.path.has_value();
  }();
  if (!copies && !own_folder) {
    return;
  }
  // A run of another process that holds the folder now has cleared them already.
  const std::string work_dir = work_dir_path();
  auto folder = work_folder::open(work_dir);
  if (!folder || !folder->hold(std::chrono::milliseconds(0))) {
    copies.reset();
    return;
  }
  if (copies) {
    for (const auto& [name, id] : copies->files) {
      folder->remove_if_same(name, id);
    }
    copies.reset();
  }
  // A fresh folder is this process's alone: it goes with the process.
  if (own_folder && folder->clear()) {
    folder = tl::unexpected(std::string());
    (void)remove_empty_folder(work_dir);
    const std::lock_guard lock(fresh.guard);
    fresh.path.reset();
  }
}

} // namespace quillix
