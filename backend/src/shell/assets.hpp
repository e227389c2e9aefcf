#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace quillix::shell {

// One file of the page, stored Brotli-compressed in the program.
struct Asset {
  std::string_view key; // absolute path within the app's origin, e.g. "/index.html"
  std::span<const unsigned char> stored;
  std::size_t served_size; // size after decompression
  std::string_view mime_type;
};

using AssetTable = std::span<const Asset>;

// The asset served for a request path: the path itself, then with ".html", then with
// "/index.html", then "/index.html"; null only when the table has no "/index.html".
[[nodiscard]] const Asset* find_asset(AssetTable table, std::string_view path);

// The MIME type a file is served with, chosen by its extension.
[[nodiscard]] std::string_view mime_type_for(std::string_view path);

// The asset's bytes as served.
[[nodiscard]] tl::expected<std::string, std::string> decompress_asset(const Asset& asset);

} // namespace quillix::shell
