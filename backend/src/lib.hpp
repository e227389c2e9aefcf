#pragma once

namespace quillix {

// Builds the application (command handler, configuration, embedded page) and runs the window
// shell on the calling thread until the main window closes; ends the process either way.
[[noreturn]] void run_application();

} // namespace quillix
