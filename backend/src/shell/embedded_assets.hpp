#pragma once

#include "shell/assets.hpp"

namespace quillix::shell {

// The page's files, compressed into the program at build time (made by quillix_embed_assets).
[[nodiscard]] AssetTable embedded_assets();

} // namespace quillix::shell
