#pragma once

// The program's one top-level window on Windows: its size and minimum in logical pixels at the
// window's own DPI, its icon, and what happens on resize and close. The web view inside is the
// caller's.

#include "shell/shell.hpp"

#include <functional>
#include <string>
#include <tl/expected.hpp>
#include <windows.h>

namespace quillix::shell {

struct MainWindowEvents {
  // The content area changed size (also once when the window is shown).
  std::function<void(HWND window)> resized;
  // The user asks to close: true lets the window close now.
  std::function<bool()> may_close;
};

// Creates and shows the window `config` describes, where the desktop places it; the message loop
// must run for it. A window that is destroyed ends the loop (PostQuitMessage).
[[nodiscard]] tl::expected<HWND, std::string> create_main_window(const ShellConfig& config,
                                                                 MainWindowEvents events);

// Runs `task` on the window's thread from any thread, through the window's own messages, which
// reach it also while a dialog of the window runs its loop. False when it could not be posted
// (the window is gone); the task is then dropped.
bool post_to_window(HWND window, std::function<void()> task);

// The window's own DPI (96 when the system cannot tell).
[[nodiscard]] unsigned window_dpi(HWND window);

} // namespace quillix::shell
