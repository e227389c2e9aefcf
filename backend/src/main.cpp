#include "lib.hpp"

#ifdef QUILLIX_AUTOMATION
#include "shell/shell.hpp"

#include <string_view>
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef QUILLIX_AUTOMATION
  // Test builds only: WebDriver starts the program with this one argument.
  if (argc == 2 && std::string_view(argv[1]) == "--automation") {
    quillix::shell::request_automation();
  }
#endif
  quillix::run_application();
}
