#pragma once

#include <optional>
#include <string>

namespace quillix {

// Builds the application (command handler, configuration, embedded page) and runs the window
// shell on the calling thread until the main window closes; ends the process either way. The
// page opens `start_file`, a path made whole, as its document.
[[noreturn]] void run_application(std::optional<std::string> start_file = std::nullopt);

} // namespace quillix
