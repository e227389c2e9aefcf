#pragma once

#include "platform/file_info.hpp"
#include "shell/bridge.hpp"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quillix::shell {

enum class ChooserMode { open, save, folder };

// What the window does for the page's own requests, beside the commands; the toolkit side
// fills these in, and tests give fakes.
struct WindowActions {
  // Shows the desktop's file chooser over the window, starting at `suggested` (may be empty);
  // the chosen path, or nothing when the user cancels.
  std::function<std::optional<std::string>(ChooserMode mode, const std::string& suggested)>
      choose_file;
  // Shows `title` in the title bar, and remembers whether closing must ask the page first.
  std::function<void(const std::string& title, bool unsaved)> show_document;
  // Closes the window without asking again.
  std::function<void()> close_window;
  // When what stands at `path` (following links) was last modified, its size and whether it is a
  // folder; nothing when nothing stands there.
  std::function<std::optional<file_info>(const std::string& path)> status;
  // Whether the entry at `path` is itself a symbolic link, leading to a file or to nothing.
  std::function<bool(const std::string& path)> is_link;
  // Makes the folder at `path` with its missing parents; the system error text when it cannot.
  std::function<std::optional<std::string>(const std::string& path)> create_folder;
  // Opens the file the window serves at `address` with the desktop's own program for its type;
  // a message when nothing is served there or it cannot be opened.
  std::function<std::optional<std::string>(const std::string& address)> open_served;
  // Ends the solver or PDF tool run under way at once; its command then answers that it was
  // cancelled.
  std::function<void()> cancel_runs;
  // The absolute path of what stands at `path`, its links followed and its names spelt as the
  // file system holds them; nothing when nothing stands there.
  std::function<std::optional<std::string>(const std::string& path)> real_path;
};

// What the page learns about its start: the user's home folder for "~/", and the file or folder
// the program was asked to open, if any.
struct StartInfo {
  std::string home;
  std::optional<std::string> start_file;
  // The OpenTaxSolver folder shipped with the program: its files are samples, never saved over.
  std::string shipped_folder;
  // The page was loaded again after its web process ended unexpectedly.
  bool page_restarted = false;
};

// Serves the requests the window answers itself: "window_start", "choose_file",
// "show_document", "close_window", "file_exists" (whether a file exists, since when, its size,
// whether it is a folder, and whether a link stands there, which a save would follow) and
// "create_folder" (a folder to save into, made with its missing parents), "cancel_runs" (ends the
// run under way), "open_served" (a file the window serves, such as the filled-out forms, in the
// desktop's viewer: the page names the address, never a path) and "real_path" (one name for a file
// however it was reached, or null). Returns false, without answering, for any other name.
bool answer_window_request(std::string_view command, const nlohmann::json& args,
                           const StartInfo& start, const WindowActions& actions,
                           const Responder& respond);

// A chooser for test builds: answers with the first line of the file at `script_path` (an empty
// line cancels) and appends "<mode> <suggested>" to `script_path` + ".asked" ("open", "save" or
// "folder").
std::optional<std::string> scripted_choice(const std::string& script_path, ChooserMode mode,
                                           const std::string& suggested);

} // namespace quillix::shell
