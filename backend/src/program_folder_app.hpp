#pragma once

#include "app_handle.hpp"
#include "platform/program_folder.hpp"

namespace quillix {

// The application as the program and the request harness run it: resources lie beside the
// program file.
class ProgramFolderApp final : public AppHandle {
public:
  [[nodiscard]] std::optional<std::filesystem::path> resource_dir() const override {
    return program_folder();
  }
};

} // namespace quillix
