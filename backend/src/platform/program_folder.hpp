#pragma once

#include <filesystem>
#include <optional>

namespace quillix {

// The folder that holds the running program file, if the system can tell.
std::optional<std::filesystem::path> program_folder();

} // namespace quillix
