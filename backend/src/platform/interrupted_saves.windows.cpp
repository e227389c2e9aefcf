#include "platform/interrupted_saves.hpp"

namespace quillix {

// A save on Windows always replaces the file through a temporary one beside it.
std::vector<std::string> restore_interrupted_saves() {
  return {};
}

} // namespace quillix
