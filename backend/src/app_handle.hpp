#pragma once

#include <filesystem>
#include <optional>

namespace quillix {

// The shell's handle to the running application, as commands see it.
class AppHandle {
public:
  virtual ~AppHandle() = default;
  // The folder where packaging placed the application's resources, if the shell can tell.
  [[nodiscard]] virtual std::optional<std::filesystem::path> resource_dir() const = 0;
};

} // namespace quillix
