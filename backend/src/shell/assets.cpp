/*
 * Resolves a request path to content from two sources: a table of Brotli-compressed page files,
 * and a list of fixed addresses whose disk file is named by a callback at the moment of asking.
 * Lookups scan linearly and return pointers into the caller's storage, so a result lasts only as
 * long as the table or list behind it. For a page file, find_asset picks the entry and
 * decompress_asset then expands it into a new string.
 */
#include "shell/assets.hpp"

#include <algorithm>
#include <array>
#include <brotli/decode.h>
#include <utility>

namespace quillix::shell {
namespace {

const Asset* find_exact(AssetTable table, std::string_view key) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const Asset& asset) { return asset.key == key; });
  return found == table.end() ? nullptr : &*found;
}

} // namespace

const Asset* find_asset(AssetTable table, std::string_view path) {
  // An empty path becomes "/", so that back() below has a character to read.
  const std::string base = path.empty() ? std::string("/") : std::string(path);
  // "/help" tries "/help", "/help.html" and "/help/index.html"; "/help/" gets no second slash and
  // also ends at "/help/index.html".
  const std::string directory_index =
      base.back() == '/' ? base + "index.html" : base + "/index.html";
  for (const std::string& key : {base, base + ".html", directory_index}) {
    if (const Asset* asset = find_exact(table, key)) {
      return asset;
    }
  }
  return find_exact(table, "/index.html");
}

const ServedFile* find_served_file(std::span<const ServedFile> files, std::string_view path) {
  const auto found = std::find_if(files.begin(), files.end(),
                                  [&](const ServedFile& file) { return file.address == path; });
  return found == files.end() ? nullptr : &*found;
}

tl::expected<std::string, std::string> served_file_path(std::span<const ServedFile> files,
                                                        std::string_view address) {
  const ServedFile* served = find_served_file(files, address);
  // An unknown address and an empty callback are both ruled out before the call, since calling an
  // empty std::function throws.
  auto path = served != nullptr && served->path ? served->path() : std::nullopt;
  if (!path) {
    return tl::make_unexpected("Nothing is shown at " + std::string(address) + ".");
  }
  return std::move(*path);
}

std::string_view mime_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> types{{
      {".html", "text/html"},
      {".htm", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".txt", "text/plain"},
      {".wasm", "application/wasm"},
      {".map", "application/json"},
  }};
  // The folder part is cut off first, so a dot in a folder name is not taken for an extension:
  // "/v1.2/readme" leaves "readme" and gets the fallback type.
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view extension = name.substr(dot);
    for (const auto& [known, type] : types) {
      // Lengths must match too, so ".htm" never matches ".html". Only the path's letters are
      // lowered, so the table's extensions must be in lower case.
      if (std::equal(
              extension.begin(), extension.end(), known.begin(), known.end(),
              [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; })) {
        return type;
      }
    }
  }
  return "application/octet-stream";
}

tl::expected<std::string, std::string> decompress_asset(const Asset& asset) {
  std::string served(asset.served_size, '\0');
  // Goes in as the buffer's capacity and comes back as the number of bytes written. Data that
  // expands beyond served_size fails to decode, and data that falls short is caught by the size
  // comparison.
  std::size_t decoded_size = served.size();
  const BrotliDecoderResult result =
      BrotliDecoderDecompress(asset.stored.size(), asset.stored.data(), &decoded_size,
                              reinterpret_cast<std::uint8_t*>(served.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != asset.served_size) {
    return tl::make_unexpected("Could not decompress asset " + std::string(asset.key) +
                               ": the stored data is damaged.");
  }
  return served;
}

} // namespace quillix::shell
