/*
 * Checks the rules for paths as text: trimming, joining, parents, stems, absolute paths, plain
 * names and confinement below a root folder. Functions that depend on the system take its values
 * as an argument, so one run checks the Windows and Linux results side by side, whatever the host
 * is. The confinement tests come last: first texts that must be refused, then texts that are split
 * into names and joined to the root.
 */
#include "ots/path_text.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace quillix {
namespace {

const std::string leaves = "Path cannot leave the OpenTaxSolver folder.";
const std::string absolute = "Expected a relative path inside the OpenTaxSolver folder.";
const std::string empty = "Path cannot be empty.";

TEST(path_text, trim_removes_every_unicode_white_space_at_both_ends_only) {
  // Each White_Space character, alone around a word, is removed.
  const char* spaces[] = {"\t",           "\n",           "\v",
                          "\f",           "\r",           " ",
                          "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80",
                          "\xE2\x80\x80", "\xE2\x80\x85", "\xE2\x80\x8A",
                          "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF",
                          "\xE2\x81\x9F", "\xE3\x80\x80"};
  for (const char* space : spaces) {
    // For a tab this is tab, tab, a, tab, b, tab: the two in front and the one behind go, the one
    // between the letters stays.
    const std::string padded = std::string(space) + space + "a" + space + "b" + space;
    EXPECT_EQ(trim_white_space(padded), std::string("a") + space + "b")
        << "white space bytes " << ::testing::PrintToString(std::string(space));
  }
}

TEST(path_text, trim_keeps_characters_that_are_not_white_space) {
  // Zero-width space, byte-order mark, next-to-space letters and an overlong encoding of a blank
  // are not white space; stray bytes are kept as they are.
  const std::pair<std::string, std::string> cases[] = {
      {"\xE2\x80\x8B"
       "a",
       "\xE2\x80\x8B"
       "a"},
      {"\xEF\xBB\xBF"
       "a ",
       "\xEF\xBB\xBF"
       "a"},
      {"\xE2\x80\x8B", "\xE2\x80\x8B"},
      {"\xC0\xA0x\xC0\xA0", "\xC0\xA0x\xC0\xA0"},
      {" \xE9 ", "\xE9"},
      {"", ""},
      {" \t\r\n\xE3\x80\x80", ""},
      {"__bundled__", "__bundled__"},
  };
  // Only whole white-space characters at the ends go: the lone byte E9 between two blanks loses
  // the blanks and stays itself, and a text of white space alone becomes empty.
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(trim_white_space(input), expected) << ::testing::PrintToString(input);
  }
}

struct join_case {
  const char* base;
  const char* relative;
  const char* on_windows;
  const char* on_linux;
};

// On Windows a drive letter with its colon takes no separator, as C:\x would mean the drive's root
// and not its current folder; ab: is no drive and gets one. On Linux only a slash counts as an
// ending separator, so a base ending in a backslash still gets a slash. An empty base adds no
// separator, which would make the relative path a rooted one.
TEST(path_text, join_inserts_one_separator_unless_the_base_ends_in_one) {
  const join_case cases[] = {
      {"C:\\ots", "bin", "C:\\ots\\bin", "C:\\ots/bin"},
      {"C:", "x", "C:x", "C:/x"},
      {"/a/", "b", "/a/b", "/a/b"},
      {"/a", "b", "/a\\b", "/a/b"},
      {"C:\\ots\\", "bin", "C:\\ots\\bin", "C:\\ots\\/bin"},
      {"res", "vendor/opentaxsolver/2025", "res\\vendor/opentaxsolver/2025",
       "res/vendor/opentaxsolver/2025"},
      {"ab:", "x", "ab:\\x", "ab:/x"},
      {"", "x", "x", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(join_path(c.base, c.relative, windows_values), c.on_windows) << c.base;
    EXPECT_EQ(join_path(c.base, c.relative, linux_values), c.on_linux) << c.base;
  }
}

TEST(path_text, parent_drops_the_last_component_and_roots_have_none) {
  struct parent_case {
    const char* path;
    std::optional<std::string> on_windows;
    std::optional<std::string> on_linux;
  };
  const parent_case cases[] = {
      {"/work/main/backend", "/work/main", "/work/main"},
      {"/work/main/backend/", "/work/main", "/work/main"},
      {"/work//main//backend", "/work//main", "/work//main"},
      {"/backend", "/", "/"},
      {"/", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"backend", "", ""},
      {"a/b/.", "a", "a"},
      {"C:\\src\\backend", "C:\\src", "" /* one name on Linux */},
      {"C:\\", std::nullopt, ""},
      {"C:", std::nullopt, ""},
      {"\\\\server\\share\\backend", "\\\\server\\share\\", ""},
      {"\\\\server\\share", std::nullopt, ""},
      {"\\\\?\\C:\\backend", "\\\\?\\C:\\", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parent_path(c.path, windows_values), c.on_windows) << "windows: " << c.path;
    EXPECT_EQ(parent_path(c.path, linux_values), c.on_linux) << "linux: " << c.path;
  }
}

// A dot at the very start belongs to the name, so .profile stays whole and .a.b loses only .b.
TEST(path_text, stem_drops_only_the_last_extension) {
  const std::pair<const char*, const char*> cases[] = {
      {"US_1040_2025.txt", "US_1040_2025"},
      {"a.b.c", "a.b"},
      {"return", "return"},
      {"name.", "name"},
      {".profile", ".profile"},
      {".a.b", ".a"},
      {"", ""},
  };
  for (const auto& [name, stem] : cases) {
    EXPECT_EQ(file_stem(name), stem) << name;
  }
}

TEST(path_text, an_absolute_path_names_its_place_whatever_the_current_folder_and_drive) {
  struct absolute_case {
    const char* path;
    bool on_windows;
    bool on_linux;
  };
  const absolute_case cases[] = {
      {"/home/ann/taxes/2025", false, true},
      {"/", false, true},
      {"//server/share", true, true},
      {R"(C:\Users\ann\taxes)", true, false},
      {"C:/Users/ann", true, false},
      {R"(C:\)", true, false},
      {R"(\\server\share\taxes)", true, false},
      {R"(\\?\C:\taxes)", true, false},
      {R"(\\?\UNC\server\share)", true, false},
      {R"(\\.\pipe\x)", true, false},
      // On the current drive, or in that drive's current folder.
      {R"(\taxes)", false, false},
      {"C:", false, false},
      {"C:taxes", false, false},
      {R"(\\server)", false, false},
      {"taxes/2025", false, false},
      {"./taxes", false, false},
      {"~/taxes", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_absolute_path(c.path, windows_values), c.on_windows) << "windows: " << c.path;
    EXPECT_EQ(is_absolute_path(c.path, linux_values), c.on_linux) << "linux: " << c.path;
  }
}

// Both separators and a drive prefix are refused whatever the host, as the function takes no
// system values. Only a single letter before the colon makes a drive, so ab:c and 1:x pass. Three
// dots are an ordinary name, unlike one or two.
TEST(path_text, plain_file_names_have_no_folder_part) {
  for (const char* good : {"US_1040_2025.txt", "return", "...", ".profile", "ab:c", "1:x"}) {
    EXPECT_TRUE(is_plain_file_name(good)) << good;
  }
  for (const char* bad : {"a/b", "a\\b", "C:x", "a:b", "z:", ".", "..", "/x", "x/"}) {
    EXPECT_FALSE(is_plain_file_name(bad)) << bad;
  }
}

struct confinement_case {
  const char* relative;
  const char* outcome; // the joined path below "R" on Windows, or the message
};

// The messages also fix which rule wins: c:\..\x is reported as absolute, not as leaving the
// folder, and // counts as a root, not as empty. Both systems must give the same message, so C:\x
// is refused on Linux too, where it could be a plain name.
TEST(path_text, confinement_refuses_texts_that_could_leave_the_folder) {
  const confinement_case cases[] = {
      // Nothing left.
      {"", "Path cannot be empty."},
      {".", "Path cannot be empty."},
      {"./", "Path cannot be empty."},
      {"./.", "Path cannot be empty."},
      {"//", "Path cannot leave the OpenTaxSolver folder."},
      // Parent folders, even where the result would come back inside.
      {"..", "Path cannot leave the OpenTaxSolver folder."},
      {"../x", "Path cannot leave the OpenTaxSolver folder."},
      {"a/..", "Path cannot leave the OpenTaxSolver folder."},
      {"a/../b", "Path cannot leave the OpenTaxSolver folder."},
      {"a\\..\\b", "Path cannot leave the OpenTaxSolver folder."},
      // A root without a prefix, a drive without a root, a later drive name.
      {"/x", "Path cannot leave the OpenTaxSolver folder."},
      {"\\x", "Path cannot leave the OpenTaxSolver folder."},
      {"C:x", "Path cannot leave the OpenTaxSolver folder."},
      {"C:", "Path cannot leave the OpenTaxSolver folder."},
      {"a/C:x", "Path cannot leave the OpenTaxSolver folder."},
      {"a\\z:", "Path cannot leave the OpenTaxSolver folder."},
      {"a:b", "Path cannot leave the OpenTaxSolver folder."},
      {"\\\\server", "Path cannot leave the OpenTaxSolver folder."},
      {"\\\\server\\", "Path cannot leave the OpenTaxSolver folder."},
      // Absolute: drive and root, server and share, device, long path; also with "..".
      {"C:\\x", "Expected a relative path inside the OpenTaxSolver folder."},
      {"C:/x", "Expected a relative path inside the OpenTaxSolver folder."},
      {"c:\\..\\x", "Expected a relative path inside the OpenTaxSolver folder."},
      {"\\\\server\\share", "Expected a relative path inside the OpenTaxSolver folder."},
      {"//server/share/x", "Expected a relative path inside the OpenTaxSolver folder."},
      {"\\\\server\\share\\..\\x", "Expected a relative path inside the OpenTaxSolver folder."},
      {"\\\\.\\COM1", "Expected a relative path inside the OpenTaxSolver folder."},
      {"//./pipe/x", "Expected a relative path inside the OpenTaxSolver folder."},
      {"\\\\?\\C:\\x", "Expected a relative path inside the OpenTaxSolver folder."},
      {"\\\\?\\UNC\\server\\share\\x", "Expected a relative path inside the OpenTaxSolver folder."},
      {"\\\\?\\name\\..\\x", "Expected a relative path inside the OpenTaxSolver folder."},
  };
  for (const auto& c : cases) {
    for (const auto* platform : {&windows_values, &linux_values}) {
      EXPECT_FAILS_WITH(resolve_inside_root("R", c.relative, *platform), c.outcome)
          << "text " << ::testing::PrintToString(std::string(c.relative)) << " on "
          << platform->os_name;
    }
  }
}

TEST(path_text, confinement_refuses_a_nul_before_any_other_rule) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL at which a plain C string would end. Without its NUL, C:\x would be
  // reported as absolute and ../x as leaving the folder, so these cases show that the NUL rule
  // comes first.
  for (const auto& relative : {"a.txt\0.bak"s, "\0"s, "../x\0"s, "C:\\x\0"s}) {
    for (const auto* platform : {&windows_values, &linux_values}) {
      EXPECT_FAILS_WITH(resolve_inside_root("R", relative, *platform),
                        "Path cannot contain a NUL character.")
          << ::testing::PrintToString(relative);
    }
  }
}

// The text is split at both separators on either system, empty names and single dots are dropped,
// and the rest is joined anew: a//b/./c/ becomes a, b and c. The root stays as given, hence the
// mixed C:\ots/a/b/c on Linux. Blanks in names are kept.
TEST(path_text, confinement_joins_the_names_with_the_platform_separator) {
  struct inside_case {
    const char* relative;
    const char* on_windows;
    const char* on_linux;
  };
  const inside_case cases[] = {
      {"tax_form_files/US_1040/US_1040_template.txt",
       "C:\\ots\\tax_form_files\\US_1040\\US_1040_template.txt",
       "C:\\ots/tax_form_files/US_1040/US_1040_template.txt"},
      {"a//b/./c/", "C:\\ots\\a\\b\\c", "C:\\ots/a/b/c"},
      {"a\\b/c", "C:\\ots\\a\\b\\c", "C:\\ots/a/b/c"},
      {"./a", "C:\\ots\\a", "C:\\ots/a"},
      {"...", "C:\\ots\\...", "C:\\ots/..."},
      {" a / b ", "C:\\ots\\ a \\ b ", "C:\\ots/ a / b "},
      {"ab:c/1:x", "C:\\ots\\ab:c\\1:x", "C:\\ots/ab:c/1:x"},
      {"bin/windows/taxsolve_US_1040_2025.exe", "C:\\ots\\bin\\windows\\taxsolve_US_1040_2025.exe",
       "C:\\ots/bin/windows/taxsolve_US_1040_2025.exe"},
  };
  for (const auto& c : cases) {
    const auto on_windows = resolve_inside_root("C:\\ots", c.relative, windows_values);
    ASSERT_SUCCEEDS(on_windows);
    EXPECT_EQ(*on_windows, c.on_windows);
    const auto on_linux = resolve_inside_root("C:\\ots", c.relative, linux_values);
    ASSERT_SUCCEEDS(on_linux);
    EXPECT_EQ(*on_linux, c.on_linux);
  }
}

// The root is not made absolute, its own trailing slash serves as the separator, and after D: the
// first name follows directly, which keeps the path relative to that drive's current folder.
TEST(path_text, confinement_keeps_the_folder_form_and_joins_after_a_bare_drive) {
  EXPECT_EQ(resolve_inside_root("/srv/ots/", "a/b", linux_values).value(), "/srv/ots/a/b");
  EXPECT_EQ(resolve_inside_root("D:", "a/b", windows_values).value(), "D:a\\b");
  EXPECT_EQ(resolve_inside_root("rel/ots", "a", linux_values).value(), "rel/ots/a");
}

} // namespace
} // namespace quillix
