// The program's own page, as the WebView2 shell answers the view's requests for it.
#include "shell/embedded_assets.hpp"
#include "shell/webview2_protocol.hpp"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <variant>

namespace quillix::shell {
namespace {

// The answer the shell gives for `uri`, as it builds it from the embedded table.
ResourceAnswer answer_for(const std::string& uri) {
  const ResourceTarget target = find_resource(uri, webview2_origin, embedded_assets(), {});
  // Null when the target holds anything other than an asset, which is answered as not found.
  const auto* const* asset = std::get_if<const Asset*>(&target);
  if (asset == nullptr) {
    return resource_not_found();
  }
  // The body is moved out of `served` on success, so nothing may read it after the return
  // expression.
  auto served = decompress_asset(**asset);
  return served ? resource_found(std::move(*served), (*asset)->mime_type, false)
                : resource_failed(served.error());
}

TEST(embedded_page, serves_the_page_and_every_file_it_loads) {
  const ResourceAnswer page = answer_for("https://quillix.localhost/index.html");
  ASSERT_EQ(page.status, 200);
  EXPECT_EQ(page.headers, "Content-Type: text/html");
  EXPECT_NE(page.body.find("<div id=\"root\"></div>"), std::string::npos);

  // The raw string needs its own delimiter because the pattern itself contains `)"`. Group 1 is
  // the attribute and group 2 the path.
  const std::regex reference(R"re((src|href)="(/assets/[^"]+)")re");
  int files = 0;
  // The iterator refers to page.body, which must stay unchanged while the loop runs.
  for (std::sregex_iterator match(page.body.begin(), page.body.end(), reference), end; match != end;
       ++match) {
    const std::string path = (*match)[2];
    const ResourceAnswer file = answer_for("https://quillix.localhost" + path);
    EXPECT_EQ(file.status, 200) << path;
    // A reference that is not a script is expected to be a style sheet, so a page that loads
    // another kind of file from /assets/ fails here.
    const bool script = path.ends_with(".js");
    EXPECT_EQ(file.headers, script ? "Content-Type: text/javascript" : "Content-Type: text/css")
        << path;
    EXPECT_FALSE(file.body.empty()) << path;
    // An unknown path is answered with the page and status 200, so the status alone does not prove
    // that the file is in the table.
    EXPECT_NE(file.body, page.body) << path << " was answered with the page";
    ++files;
  }
  // Without this count, a page whose references no longer fit the pattern would pass with the loop
  // never entered.
  EXPECT_GE(files, 2) << "the page loads a script and a style sheet";
}

TEST(embedded_page, answers_unknown_paths_with_the_page_and_other_origins_with_nothing) {
  const ResourceAnswer page = answer_for("https://quillix.localhost/index.html");
  EXPECT_EQ(answer_for("https://quillix.localhost/fields?tab=2").body, page.body);
  EXPECT_EQ(answer_for("https://example.com/index.html").status, 404);
  // Differs from the page's address only in its scheme, which is part of the origin.
  EXPECT_EQ(answer_for("http://quillix.localhost/index.html").status, 404);
}

} // namespace
} // namespace quillix::shell
