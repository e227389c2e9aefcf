#pragma once

#include <string>

namespace quillix {

// The system's description of error `code`, trailing white space removed, then " (os error N)".
std::string system_error_text(int code);

// The system error text of the calling thread's last error.
std::string last_error_text();

} // namespace quillix
