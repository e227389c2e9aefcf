/*
 * Checks how a setting text becomes the path of the OpenTaxSolver folder. A blank or sentinel text
 * leads to the shipped copy, sought in two places below the resource folder and then in the source
 * tree; other text is trimmed and taken as a folder of the user. The tests build real folders in a
 * scratch_folder and hand the resource path over through a fake_app. Results are compared as text,
 * so a path that is equivalent but spelled differently fails.
 */
#include "ots/ots_root.hpp"
#include "test_support.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::fake_app;
using testing::scratch_folder;

void make_folder(const std::string& path) {
  fs::create_directories(testing::fs_path(path));
}

// `base` joined with the text `relative` as the command layer joins them: the relative text's
// own slashes stay.
std::string joined(const std::string& base, const std::string& relative) {
  // With a backslash separator, base C:\res gives C:\res\vendor/opentaxsolver/2025, so a resolver
  // that normalised the slashes would fail here.
  return base + current_platform.separator + relative;
}

TEST(ots_root, sentinel_and_empty_settings_name_the_shipped_copy) {
  scratch_folder resources;
  make_folder(resources / "vendor/opentaxsolver/2025");
  const fake_app app(resources.path());
  // The last text has U+3000 in front and U+00A0 behind, so trimming must know Unicode white space
  // and must come before the comparison with the sentinel.
  for (const char* setting :
       {"__bundled__", "  __bundled__\t", "", " \n ", "\xE3\x80\x80__bundled__\xC2\xA0"}) {
    const auto root = resolve_ots_root(app, setting);
    ASSERT_SUCCEEDS(root);
    EXPECT_EQ(*root, joined(resources.path(), "vendor/opentaxsolver/2025")) << setting;
  }
}

TEST(ots_root, first_place_below_the_resources_wins_over_the_second) {
  scratch_folder resources;
  make_folder(resources / "_up_/vendor/opentaxsolver/2025");
  const fake_app app(resources.path());
  EXPECT_EQ(resolve_ots_root(app, "__bundled__").value(),
            joined(resources.path(), "_up_/vendor/opentaxsolver/2025"));
  // The second place still exists now, and the same app must give a new answer, so a result
  // remembered from the first call would fail.
  make_folder(resources / "vendor/opentaxsolver/2025");
  EXPECT_EQ(resolve_ots_root(app, "__bundled__").value(),
            joined(resources.path(), "vendor/opentaxsolver/2025"));
}

TEST(ots_root, source_tree_copy_is_tried_when_the_resources_hold_none) {
  scratch_folder resources;
  scratch_folder project;
  make_folder(project / "vendor/opentaxsolver/2025");
  // The backend folder is not created: the search goes to the parent of this text, where vendor
  // lies beside it.
  const std::string project_dir = project / "backend";
  // One app has a resource folder without a copy, the other has no resource folder; both must go
  // on to the source tree.
  for (const auto& app : {fake_app(resources.path()), fake_app(std::nullopt)}) {
    EXPECT_EQ(resolve_ots_root(app, "", project_dir, current_platform).value(),
              joined(project.path(), "vendor/opentaxsolver/2025"));
  }
}

TEST(ots_root, shipped_copy_failures_have_their_own_messages) {
  scratch_folder resources;
  scratch_folder project;
  const fake_app app(resources.path());
  EXPECT_FAILS_WITH(resolve_ots_root(app, "__bundled__", project / "backend", current_platform),
                    "Bundled OpenTaxSolver files were not found.");
  // A root has no parent to search, which is reported differently from a search that found
  // nothing. The empty project directory below ends the same way.
  EXPECT_FAILS_WITH(resolve_ots_root(app, "__bundled__", testing::native("/"), current_platform),
                    "Could not resolve project directory.");
  EXPECT_FAILS_WITH(resolve_ots_root(fake_app(), "", "", current_platform),
                    "Could not resolve project directory.");
}

TEST(ots_root, build_time_project_directory_leads_to_the_source_tree_copy) {
  // The shipped copy lies in the source tree, so with no resource folder it is found there.
  const auto root = resolve_ots_root(fake_app(), "__bundled__");
  ASSERT_SUCCEEDS(root);
  EXPECT_EQ(*root, joined(QUILLIX_SOURCE_ROOT, "vendor/opentaxsolver/2025"));
}

TEST(ots_root, user_folder_is_the_trimmed_text_unchanged) {
  scratch_folder scratch;
  make_folder(scratch / "ots");
  testing::write_file(scratch / "a-file", "x");
  const fake_app app;
  // A trailing slash, a ".." and mixed separators come back untouched. The plain file passes too,
  // since existence is what is checked, not being a folder.
  const std::pair<std::string, std::string> cases[] = {
      {scratch / "ots", scratch / "ots"},
      {"  " + (scratch / "ots") + " \t", scratch / "ots"},
      {(scratch / "ots") + "/", (scratch / "ots") + "/"},
      {scratch / "ots/../ots", scratch / "ots/../ots"},
      {scratch.path() + "/ots", scratch.path() + "/ots"},
      {scratch / "a-file", scratch / "a-file"},
  };
  for (const auto& [setting, folder] : cases) {
    const auto root = resolve_ots_root(app, setting);
    ASSERT_SUCCEEDS(root);
    EXPECT_EQ(*root, folder);
  }
  // A relative setting is looked up from the current folder and returned still relative, so its
  // meaning changes if that folder changes before use.
  const testing::scoped_cwd in_scratch(scratch.path());
  EXPECT_EQ(resolve_ots_root(app, "ots").value(), "ots");
}

TEST(ots_root, missing_user_folder_is_reported_with_the_trimmed_text) {
  scratch_folder scratch;
  const testing::scoped_cwd in_scratch(scratch.path());
  const fake_app app(scratch.path());
  EXPECT_FAILS_WITH(resolve_ots_root(app, " missing "),
                    "OpenTaxSolver folder does not exist: missing");
  // The sentinel is matched with its case; in capitals it is an ordinary folder name.
  EXPECT_FAILS_WITH(resolve_ots_root(app, "__BUNDLED__"),
                    "OpenTaxSolver folder does not exist: __BUNDLED__");
  EXPECT_FAILS_WITH(resolve_ots_root(app, "x\xE2\x80\x8B"),
                    "OpenTaxSolver folder does not exist: x\xE2\x80\x8B");
}

TEST(ots_root, a_user_folder_may_be_a_link_and_a_dangling_one_does_not_exist) {
  scratch_folder scratch;
  make_folder(scratch / "ots");
  if (!testing::make_symbolic_link(scratch / "ots", scratch / "link")) {
    GTEST_SKIP() << testing::no_symbolic_links;
  }
  // The first link was made, so a failure here is an error and no longer a reason to skip.
  ASSERT_TRUE(testing::make_symbolic_link(scratch / "nowhere", scratch / "dangling"));
  const fake_app app;
  EXPECT_EQ(resolve_ots_root(app, scratch / "link").value(), scratch / "link");
  EXPECT_FAILS_WITH(resolve_ots_root(app, scratch / "dangling"),
                    "OpenTaxSolver folder does not exist: " + (scratch / "dangling"));
}

// The length 11 counts the NUL and the ten characters after it. Without it the literal would end
// at once and the existing scratch folder alone would be named.
TEST(ots_root, a_user_folder_with_a_nul_is_refused_not_cut_off) {
  scratch_folder scratch;
  const fake_app app(scratch.path());
  // The part before the NUL exists; the folder named does not.
  EXPECT_FAILS_WITH(resolve_ots_root(app, scratch.path() + std::string("\0/elsewhere", 11)),
                    "OpenTaxSolver folder cannot contain a NUL character.");
}

TEST(ots_root, inside_root_uses_this_systems_separator) {
  // The backslash splits names on either system, so the mixed text comes out with one kind of
  // separator.
  EXPECT_EQ(resolve_inside_root("/ots", "tax_form_files\\US_1040/t.txt").value(),
            testing::inside("/ots", "tax_form_files/US_1040/t.txt"));
  EXPECT_FAILS_WITH(resolve_inside_root("/ots", "../t.txt"),
                    "Path cannot leave the OpenTaxSolver folder.");
}

} // namespace
} // namespace quillix
