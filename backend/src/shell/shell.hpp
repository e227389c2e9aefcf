#pragma once

#include "shell/assets.hpp"
#include "shell/bridge.hpp"
#include "shell/window_requests.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <variant>
#include <vector>

namespace quillix::shell {

// The origin the embedded page is served from.
inline constexpr std::string_view embedded_origin = "quillix://localhost/";

// Everything the shell needs to open the one window and serve its page.
struct ShellConfig {
  std::string label;
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  std::uint32_t icon_rgba = 0; // colour of the square window icon, 0xRRGGBBAA
  int icon_size = 32;
  // The embedded page, served at embedded_origin, or the address of a development server
  // (an origin ending with "/").
  std::variant<AssetTable, std::string> page;
  // Serves the page's commands, off the window's thread, one at a time.
  RequestHandler handler;
  // Ends the runs under way at once, from any thread ("Cancel" in the page, and at close).
  std::function<void()> cancel_runs;
  // Files from disk served at fixed addresses of the embedded page's origin.
  std::vector<ServedFile> served_files;
  // A file the page opens as its document at start, or a folder it opens as the return of one
  // tax year.
  std::optional<std::string> start_file;
  // The OpenTaxSolver folder shipped with the program, as the page is told.
  std::string shipped_folder;
  // Lets a WebDriver session create and drive the window (test builds only).
  bool automation = false;
};

// Opens the window and runs the event loop on the calling thread until the window closes; an
// error when the toolkit or the web view cannot start. Each system's shell implements it in a file
// of its own: gtk_webkit_shell.cpp with GTK 3 and WebKitGTK; a WebView2 shell for Windows.
[[nodiscard]] tl::expected<void, std::string> run_shell(const ShellConfig& config);

#ifdef QUILLIX_AUTOMATION
// Marks this run as driven by WebDriver (the program's "--automation" argument).
void request_automation();
[[nodiscard]] bool automation_requested();
#endif

} // namespace quillix::shell
