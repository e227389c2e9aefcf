/*
 * Checks find_form_files, which answers where a form's template and solver are looked for and
 * whether each is there. The fixture's find() fills in a good template path and solver name, so
 * that a test passes only what it wants to be different. It reads the folder from the member ots,
 * which a test may point elsewhere.
 */
#include "commands/commands.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

using testing::fake_app;
using testing::inside;
using testing::program_file;
using testing::scratch_folder;
using testing::write_file;

const std::string template_path = "tax_form_files/AZ_140/AZ_140_2022_template.txt";
const std::string solver = "taxsolve_AZ_140_2025";

class form_files_test : public ::testing::Test {
protected:
  scratch_folder scratch;
  std::string ots = scratch / "ots";
  fake_app app;

  [[nodiscard]] result<FormFilesResult> find(const std::string& path = template_path,
                                             const std::string& name = solver) const {
    return find_form_files(app, ots, path, name);
  }
};

TEST_F(form_files_test, reports_where_each_file_is_looked_for_and_whether_it_is_there) {
  struct state {
    bool has_template;
    const char* solver_place; // below ots, or none
  };
  // A solver may lie directly in bin or in a folder below it that is named after the system; the
  // cases cover both places.
  const std::string system_place = "bin/" + std::string(current_platform.os_name) + "/";
  const state cases[] = {
      {false, nullptr}, {true, nullptr}, {false, "bin/"}, {true, system_place.c_str()}};
  for (const auto& c : cases) {
    // Each case gets a new folder, so that a file of an earlier case cannot be found by a later
    // one.
    scratch_folder fresh;
    ots = fresh / "ots";
    // Writing this file makes the folder itself. Without it the case that has neither template nor
    // solver would be refused for a missing folder.
    write_file(inside(ots, "README"), "");
    if (c.has_template) {
      write_file(inside(ots, template_path), "Title: AZ 140\n");
    }
    if (c.solver_place != nullptr) {
      write_file(inside(ots, c.solver_place + program_file(solver)), "", 0755);
    }
    const auto found = find();
    ASSERT_SUCCEEDS(found);
    EXPECT_EQ(found->template_path, inside(ots, template_path));
    EXPECT_EQ(found->template_found, c.has_template);
    // A path is reported even when no solver is found; it is then the one directly in bin.
    EXPECT_EQ(
        found->solver_path,
        inside(ots, (c.solver_place != nullptr ? c.solver_place : "bin/") + program_file(solver)));
    EXPECT_EQ(found->solver_found, c.solver_place != nullptr);
  }
}

TEST_F(form_files_test, refusals_come_in_the_order_of_the_other_commands) {
  // The template path and the solver name are bad too, so this message shows that the folder is
  // checked before them.
  EXPECT_FAILS_WITH(find_form_files(app, scratch / "none", "../t.txt", "../s"),
                    "OpenTaxSolver folder does not exist: " + (scratch / "none"));
  write_file(inside(ots, "README"), "");
  EXPECT_FAILS_WITH(find("../t.txt", "../s"), "Path cannot leave the OpenTaxSolver folder.");
  EXPECT_FAILS_WITH(find("", solver), "Path cannot be empty.");
  EXPECT_FAILS_WITH(find(template_path, "../" + solver),
                    "Path cannot leave the OpenTaxSolver folder.");
  // The NUL is added as a string of length 1, because a plain "\0" literal would be taken as empty
  // text and add nothing.
  EXPECT_FAILS_WITH(find(template_path, solver + std::string(1, '\0')),
                    "Solver name cannot contain a NUL character.");
}

} // namespace
} // namespace quillix
