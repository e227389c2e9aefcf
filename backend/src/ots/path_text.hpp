#pragma once

#include "platform/platform_values.hpp"
#include "result.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quillix {

// Removes leading and trailing characters with the Unicode White_Space property from UTF-8 text.
std::string trim_white_space(std::string_view text);

// Appends `relative` to `base` after one separator, unless `base` already ends in one (or is a
// bare drive designation on Windows) or is empty.
std::string join_path(std::string_view base, std::string_view relative,
                      const platform_values& platform);

// The parent of `path` (the path without its last component); none for an empty path or one that
// is only a root or drive prefix.
std::optional<std::string> parent_path(std::string_view path, const platform_values& platform);

// A file name without its last extension; names without a dot, or whose only dot leads, stay.
std::string file_stem(std::string_view name);

// True when `path` names its place whatever the current folder and drive: on POSIX systems it
// starts with a slash; on Windows with a drive and a separator ("C:\x"), a server and share
// ("\\server\share"), or a device or long-path prefix ("\\.\x", "\\?\C:\x").
bool is_absolute_path(std::string_view path, const platform_values& platform);

// True when `name` is one plain file name: no separator, no leading drive designation, not "."
// or "..".
bool is_plain_file_name(std::string_view name);

// Reads `relative` with the Windows path grammar and joins its names onto `root`, refusing any
// text that holds a NUL, is absolute, empty, or could leave the folder.
result<std::string> resolve_inside_root(std::string_view root, std::string_view relative,
                                        const platform_values& platform);

} // namespace quillix
