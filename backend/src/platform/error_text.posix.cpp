#include "platform/error_text.hpp"

#include <cerrno>
#include <cstring>

namespace quillix {

std::string system_error_text(int code) {
  char buffer[256] = {};
  // GNU strerror_r returns the text, which may or may not live in `buffer`.
  std::string text = strerror_r(code, buffer, sizeof buffer);
  while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r'))) {
    text.pop_back();
  }
  return text + " (os error " + std::to_string(code) + ")";
}

std::string last_error_text() {
  return system_error_text(errno);
}

} // namespace quillix
