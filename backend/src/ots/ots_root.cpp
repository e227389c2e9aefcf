/*
 * Turns the folder setting into a path that was found to exist, or into a message. The
 * two-argument resolve_ots_root adds the build-time project directory and the platform and calls
 * the longer one, which trims the setting and then either checks a user's folder or leaves the
 * choice to resolve_bundled. Names inside the resolved folder are placed separately, by
 * resolve_inside_root.
 */
#include "ots/ots_root.hpp"

#include "ots/path_text.hpp"
#include "platform/files.hpp"

#include <array>

#ifndef QUILLIX_PROJECT_DIR
#error "QUILLIX_PROJECT_DIR must name the command layer's project directory"
#endif

namespace quillix {
namespace {

// A path as UTF-8 text. string() would give Windows paths in the system's ANSI code page.
std::string utf8_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// Tries the two places below the resource folder first, then the copy beside the project
// directory: for /src/backend that is /src/vendor/opentaxsolver/2025. Without a resource folder
// the search goes straight to the latter.
result<std::string> resolve_bundled(const AppHandle& app, std::string_view project_dir,
                                    const platform_values& platform) {
  if (const auto resources = app.resource_dir()) {
    const std::string base = utf8_text(*resources);
    const std::array candidates{
        join_path(base, bundled_place, platform),
        join_path(base, "_up_/vendor/opentaxsolver/2025", platform),
    };
    for (const auto& candidate : candidates) {
      if (path_exists(candidate)) {
        return candidate;
      }
    }
  }
  const auto project_root = parent_path(project_dir, platform);
  if (!project_root) {
    return fail("Could not resolve project directory.");
  }
  std::string source_copy = join_path(*project_root, bundled_place, platform);
  if (!path_exists(source_copy)) {
    return fail("Bundled OpenTaxSolver files were not found.");
  }
  return source_copy;
}

} // namespace

result<std::string> resolve_ots_root(const AppHandle& app, std::string_view setting,
                                     std::string_view project_dir,
                                     const platform_values& platform) {
  // Trimming comes first, so a setting of blanks alone also selects the shipped copy, and a user's
  // folder is returned without outer blanks.
  std::string folder = trim_white_space(setting);
  if (folder.empty() || folder == "__bundled__") {
    return resolve_bundled(app, project_dir, platform);
  }
  // The system would see only the part before the NUL: another folder than the one named.
  if (folder.find('\0') != std::string::npos) {
    return fail("OpenTaxSolver folder cannot contain a NUL character.");
  }
  if (!path_exists(folder)) {
    return fail("OpenTaxSolver folder does not exist: " + folder);
  }
  return folder;
}

result<std::string> resolve_ots_root(const AppHandle& app, std::string_view setting) {
  return resolve_ots_root(app, setting, QUILLIX_PROJECT_DIR, current_platform);
}

// The third argument selects the overload in path_text, so this does not call itself.
result<std::string> resolve_inside_root(std::string_view root, std::string_view relative) {
  return resolve_inside_root(root, relative, current_platform);
}

} // namespace quillix
