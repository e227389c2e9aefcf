#pragma once

// The window's own requests on Windows, with the system's dialogs and file calls: choosing a file
// or folder, making a folder, opening a file in its program, the user's folder.

#include "shell/window_requests.hpp"

#include <optional>
#include <string>
#include <windows.h>

namespace quillix::shell {

// The system's file dialog over `owner`: open, save or pick a folder, starting at `suggested`.
[[nodiscard]] std::optional<std::string> choose_with_dialog(HWND owner, ChooserMode mode,
                                                            const std::string& suggested);

// Makes the folder `path` with its missing parents; the system error text when it cannot.
[[nodiscard]] std::optional<std::string> make_folder(const std::string& path);

// Opens the file at `path` in the program the system has for its type; a message when it cannot.
[[nodiscard]] std::optional<std::string> open_with_system(HWND owner, const std::string& path);

// The user's own folder (%USERPROFILE%), or the empty text.
[[nodiscard]] std::string user_folder();

} // namespace quillix::shell
