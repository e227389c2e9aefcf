/*
 * Copies the arguments from argv[1] on; an argc of 0 or 1 gives an empty list.
 */
#include "platform/program_arguments.hpp"

namespace quillix {

std::vector<std::string> program_arguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

} // namespace quillix
