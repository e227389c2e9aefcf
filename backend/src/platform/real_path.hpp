#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillix {

// The path of what stands at `path`, absolute, with every link (and on Windows every junction)
// followed and the names spelt as the file system holds them; nothing when nothing stands there.
// Two names of one file give the same text, so a path can be compared with a folder's.
std::optional<std::string> real_path(const std::string& path);

// A path as Windows' final-path query gives it, without the long-path prefix: "\\?\C:\x" is
// "C:\x" and "\\?\UNC\server\share" is "\\server\share"; any other text stays as it is.
std::string without_long_path_prefix(std::string_view path);

} // namespace quillix
