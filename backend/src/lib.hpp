#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillix {

// Where the page finds the PDF of the forms that its last fill_forms request filled, below the
// embedded page's origin; served as application/pdf, never kept by the page.
inline constexpr std::string_view filled_forms_address = "/forms/filled.pdf";

// Builds the application (command handler, configuration, embedded page) and runs the window
// shell on the calling thread until the main window closes; ends the process either way. The
// page opens `start_file`, a path made whole, as its document, or, when it names a folder, as the
// return of one tax year.
[[noreturn]] void run_application(std::optional<std::string> start_file = std::nullopt);

} // namespace quillix
