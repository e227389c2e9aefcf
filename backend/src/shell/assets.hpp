#pragma once

#include <cstddef>
#include <functional>
#include <optional>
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

// A file on disk that the shell serves at one fixed address of the app's origin. The program names
// the file; the page only asks for the address, so it can never have a file of its naming served.
struct ServedFile {
  std::string address; // absolute path within the app's origin, e.g. "/forms/filled.pdf"
  std::string mime_type;
  std::function<std::optional<std::string>()> path; // the file served now; none serves nothing
};

// The served file whose address is exactly `path`, or null.
[[nodiscard]] const ServedFile* find_served_file(std::span<const ServedFile> files,
                                                 std::string_view path);

// The file on disk that the address `address` serves now, or why there is none: "Nothing is shown
// at {address}." for an address that serves nothing, or nothing yet.
[[nodiscard]] tl::expected<std::string, std::string>
served_file_path(std::span<const ServedFile> files, std::string_view address);

// The asset's bytes as served.
[[nodiscard]] tl::expected<std::string, std::string> decompress_asset(const Asset& asset);

} // namespace quillix::shell
