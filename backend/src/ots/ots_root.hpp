#pragma once

#include "app_handle.hpp"
#include "platform/platform_values.hpp"
#include "result.hpp"

#include <string>
#include <string_view>

namespace quillix {

// Where the shipped copy lies below the resource folder and below the project root.
inline constexpr std::string_view bundled_place = "vendor/opentaxsolver/2025";

// Turns the OpenTaxSolver folder setting into a folder path: a user folder that exists (and
// holds no NUL), or the shipped copy for "__bundled__" and the empty setting.
result<std::string> resolve_ots_root(const AppHandle& app, std::string_view setting);

// As resolve_ots_root, with the build-time project directory and the platform given.
result<std::string> resolve_ots_root(const AppHandle& app, std::string_view setting,
                                     std::string_view project_dir, const platform_values& platform);

// Places `relative` inside the resolved folder `root` with this system's separator.
result<std::string> resolve_inside_root(std::string_view root, std::string_view relative);

} // namespace quillix
