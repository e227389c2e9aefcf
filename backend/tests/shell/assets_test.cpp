/*
 * Checks how a request path becomes bytes to serve: find_asset picks an entry from a table,
 * mime_type_for derives a type from the path's extension, and decompress_asset unpacks the Brotli
 * data an entry holds. A second group covers served files, whose path on disk comes from a
 * callback at the time of asking. The tables are built by hand, so nothing here depends on the
 * embedded page, and the lookup tests leave the data empty because they compare only keys and
 * addresses.
 */
#include "shell/assets.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using quillix::shell::Asset;
using quillix::shell::decompress_asset;
using quillix::shell::find_asset;
using quillix::shell::find_served_file;
using quillix::shell::mime_type_for;
using quillix::shell::served_file_path;
using quillix::shell::ServedFile;

std::vector<unsigned char> brotli(const std::string& text) {
  // `size` goes in as the room in `out` and comes back as the number of bytes written, so the
  // vector has to be cut to it before it can serve as an asset's data.
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(
      BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
      reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()));
  out.resize(size);
  return out;
}

const std::vector<Asset> table = {
    {"/index.html", {}, 0, "text/html"},
    {"/assets/index-AbC123.js", {}, 0, "text/javascript"},
    {"/about.html", {}, 0, "text/html"},
    {"/docs/index.html", {}, 0, "text/html"},
};

TEST(assets, lookup_tries_path_then_html_then_folder_index_then_page) {
  struct Case {
    std::string path;
    std::string key;
  };
  // "/docs" matches neither "/docs" nor "/docs.html", so it lands on "/docs/index.html". A path
  // that matches nothing gets the page, and so does "/assets/index-AbC123.JS", because keys are
  // compared with their case.
  const std::vector<Case> cases = {
      {"/index.html", "/index.html"},
      {"/assets/index-AbC123.js", "/assets/index-AbC123.js"},
      {"/about", "/about.html"},
      {"/about.html", "/about.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/assets/index-AbC123.JS", "/index.html"},
      {"/settings/forms", "/index.html"},
      {"/assets/missing.css", "/index.html"},
  };
  for (const Case& c : cases) {
    const Asset* asset = find_asset(table, c.path);
    ASSERT_NE(asset, nullptr) << c.path;
    EXPECT_EQ(asset->key, c.key) << c.path;
  }
}

TEST(assets, lookup_finds_nothing_without_a_page) {
  const std::vector<Asset> no_page = {{"/assets/a.js", {}, 0, "text/javascript"}};
  EXPECT_EQ(find_asset(no_page, "/other"), nullptr);
  // A hit is a pointer into the caller's table, not to a copy, so it is good only as long as that
  // table.
  EXPECT_EQ(find_asset(no_page, "/assets/a.js"), &no_page[0]);
}

TEST(assets, mime_type_follows_the_extension) {
  // The extension is matched without regard to case (".CSS"), only the last one counts (".gz",
  // which is unknown), and a dot in a folder name such as "/v1.2/file" is not one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/index.html", "text/html"},
      {"/assets/index-X.js", "text/javascript"},
      {"/assets/index-X.mjs", "text/javascript"},
      {"/assets/style-X.CSS", "text/css"},
      {"/icon.svg", "image/svg+xml"},
      {"/icon.png", "image/png"},
      {"/data.json", "application/json"},
      {"/font.woff2", "font/woff2"},
      {"/README", "application/octet-stream"},
      {"/v1.2/file", "application/octet-stream"},
      {"/archive.tar.gz", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) {
    EXPECT_EQ(mime_type_for(path), type) << path;
  }
}

TEST(assets, decompression_returns_the_served_bytes) {
  const std::string page = "<!doctype html><title>Quillix</title>" + std::string(5000, 'x');
  const auto stored = brotli(page);
  const Asset asset{"/index.html", stored, page.size(), "text/html"};
  const auto served = decompress_asset(asset);
  ASSERT_TRUE(served.has_value()) << served.error();
  EXPECT_EQ(*served, page);
}

TEST(assets, damaged_or_mis_sized_data_is_an_error) {
  const std::string page = "<!doctype html><p>hello</p>";
  const auto stored = brotli(page);
  auto damaged = stored;
  damaged.resize(damaged.size() / 2);
  // One stream cut in half, then a whole stream whose stated size is one byte too small and one
  // too large: the size must match exactly, and each fault gives the same message.
  const std::vector<Asset> bad = {
      {"/index.html", damaged, page.size(), "text/html"},
      {"/index.html", stored, page.size() - 1, "text/html"},
      {"/index.html", stored, page.size() + 1, "text/html"},
  };
  for (const Asset& asset : bad) {
    const auto served = decompress_asset(asset);
    ASSERT_FALSE(served.has_value());
    EXPECT_EQ(served.error(),
              "Could not decompress asset /index.html: the stored data is damaged.");
  }
}

// The page reaches a served file only at its exact address: nothing of the request names a file.
TEST(assets, a_served_file_answers_only_its_exact_address) {
  const std::vector<ServedFile> files{
      {"/forms/filled.pdf", "application/pdf", [] { return std::optional<std::string>("/a.pdf"); }},
  };
  EXPECT_EQ(find_served_file(files, "/forms/filled.pdf"), files.data());
  // Near misses by a slash, extension, case, dot segments and missing leading slash. Unlike
  // find_asset, this lookup has no fallback.
  for (const char* other : {"/forms/filled.pdf/", "/forms/filled", "/forms/", "/forms/FILLED.pdf",
                            "/forms/../forms/filled.pdf", "forms/filled.pdf", "/tmp/a.pdf", ""}) {
    EXPECT_EQ(find_served_file(files, other), nullptr) << other;
  }
  EXPECT_EQ(find_served_file({}, "/forms/filled.pdf"), nullptr);
}

TEST(assets, a_served_file_names_its_path_now_or_says_nothing_is_shown) {
  // The callback below captures this by reference, so the later assignment shows up in the next
  // lookup without rebuilding the table.
  std::optional<std::string> filled;
  const std::vector<ServedFile> files{
      {"/forms/filled.pdf", "application/pdf", [&filled] { return filled; }},
  };
  EXPECT_EQ(served_file_path(files, "/forms/filled.pdf").error(),
            "Nothing is shown at /forms/filled.pdf.");
  filled = "/home/a/US_1040_out.pdf";
  EXPECT_EQ(served_file_path(files, "/forms/filled.pdf").value(), "/home/a/US_1040_out.pdf");
  EXPECT_EQ(served_file_path(files, "/forms/other.pdf").error(),
            "Nothing is shown at /forms/other.pdf.");
}

} // namespace
