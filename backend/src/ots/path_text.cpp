/*
 * Takes paths apart and puts them together as plain text, without asking the file system, so a
 * path need not exist and links are not followed. The platform is passed in, which lets the rules
 * of one system run on another. windows_prefix measures the part before the root, and names_start
 * and is_absolute_path build on it. resolve_inside_root reads its input with the Windows rules on
 * every platform, then hands the checked names to join_path.
 */
#include "ots/path_text.hpp"

#include "text/utf8.hpp"

#include <algorithm>
#include <vector>

namespace quillix {
namespace {

bool is_windows(const platform_values& platform) {
  return platform.separator == '\\';
}

bool is_any_separator(char c) {
  return c == '\\' || c == '/';
}

// Off Windows a backslash is an ordinary character of a name.
bool is_separator(char c, const platform_values& platform) {
  return is_windows(platform) ? is_any_separator(c) : c == '/';
}

bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool starts_with_drive(std::string_view text) {
  return text.size() >= 2 && is_ascii_letter(text[0]) && text[1] == ':';
}

enum class prefix_kind { none, drive, share, device, long_path };

struct prefix_info {
  prefix_kind kind = prefix_kind::none;
  std::size_t length = 0; // characters of the prefix itself, root not included
};

// Length of the component starting at `from`, up to the next separator (or the end).
std::size_t component_length(std::string_view text, std::size_t from, bool backslash_only) {
  // Under "\\?\" a forward slash is part of a name, which is what backslash_only is for. A start
  // at the end of the text gives 0.
  std::size_t end = from;
  while (end < text.size() && !(backslash_only ? text[end] == '\\' : is_any_separator(text[end]))) {
    ++end;
  }
  return end - from;
}

// The prefix of a Windows path: drive "C:", server and share "\\server\share", device
// "\\.\name", or long path "\\?\" followed by "UNC\server\share", a drive, or a name.
prefix_info windows_prefix(std::string_view text) {
  if (text.size() >= 2 && is_any_separator(text[0]) && is_any_separator(text[1])) {
    if (text.substr(0, 4) == "\\\\?\\") {
      // In "\\?\UNC\srv\pub\x" this index goes from 4 to 8 past "UNC\", to 11 past srv and to 15
      // past pub.
      std::size_t at = 4;
      if (text.substr(at, 4) == "UNC\\") {
        at += 4;
        const std::size_t server = component_length(text, at, true);
        at += server;
        if (at < text.size()) {
          at += 1 + component_length(text, at + 1, true);
        }
      } else if (starts_with_drive(text.substr(at)) &&
                 (text.size() == at + 2 || text[at + 2] == '\\')) {
        // Only a bare drive or one followed by a backslash counts: "\\?\C:\x" gives 6, while
        // "\\?\C:x" takes C:x as a name and gives 7.
        at += 2;
      } else {
        at += component_length(text, at, true);
      }
      return {prefix_kind::long_path, at};
    }
    if (text.size() >= 4 && text[2] == '.' && is_any_separator(text[3])) {
      return {prefix_kind::device, 4 + component_length(text, 4, false)};
    }
    const std::size_t server = component_length(text, 2, false);
    const std::size_t share_at = 2 + server + 1;
    // Both server and share are needed. "\\srv\pub\x" has share_at 6 and gives 9; "\\srv" would
    // put share_at at 6, past its 5 characters, and has no prefix.
    if (server > 0 && share_at <= text.size()) {
      const std::size_t share = component_length(text, share_at, false);
      if (share > 0) {
        return {prefix_kind::share, share_at + share};
      }
    }
    return {};
  }
  if (starts_with_drive(text)) {
    return {prefix_kind::drive, 2};
  }
  return {};
}

// Where the names of `path` begin: after its prefix and root.
std::size_t names_start(std::string_view path, const platform_values& platform) {
  std::size_t at = is_windows(platform) ? windows_prefix(path).length : 0;
  // At most one separator belongs to the root: the names of "C:\x" start at 3, those of "C:x" at
  // 2.
  if (at < path.size() && is_separator(path[at], platform)) {
    ++at;
  }
  return at;
}

bool is_white_space(std::int32_t code) {
  return (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85 || code == 0xA0 ||
         code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 ||
         code == 0x202F || code == 0x205F || code == 0x3000;
}

} // namespace

std::string trim_white_space(std::string_view text) {
  // These start crossed over, so text that is all white space ends as the empty string. For " a b
  // " begin becomes 1 and end 4, and the inner space stays.
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t at = 0; at < text.size();) {
    const utf8_step step = next_code_point(text, at);
    if (!is_white_space(step.code)) {
      begin = std::min(begin, at);
      end = at + step.length;
    }
    at += step.length;
  }
  return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}

std::string join_path(std::string_view base, std::string_view relative,
                      const platform_values& platform) {
  std::string joined(base);
  // A separator after "C:" would turn a path relative to that drive's current folder into one from
  // its root.
  const bool bare_drive = is_windows(platform) && base.size() == 2 && starts_with_drive(base);
  if (!base.empty() && !is_separator(base.back(), platform) && !bare_drive) {
    joined += platform.separator;
  }
  joined += relative;
  return joined;
}

std::optional<std::string> parent_path(std::string_view path, const platform_values& platform) {
  const std::size_t start = names_start(path, platform);
  std::size_t end = path.size();
  // Trailing separators and trailing "." components name no further component.
  for (;;) {
    while (end > start && is_separator(path[end - 1], platform)) {
      --end;
    }
    // The dot must follow a separator, so ".." and names such as "a." are kept as components.
    if (end > start + 1 && path[end - 1] == '.' && is_separator(path[end - 2], platform)) {
      --end;
      continue;
    }
    break;
  }
  if (end == start) {
    return std::nullopt;
  }
  while (end > start && !is_separator(path[end - 1], platform)) {
    --end;
  }
  while (end > start && is_separator(path[end - 1], platform)) {
    --end;
  }
  // Neither loop goes below start, so the root survives: "/a/b/" gives "/a", and "/a" gives "/". A
  // lone name such as "a" gives an empty string, not an empty optional.
  return std::string(path.substr(0, end));
}

std::string file_stem(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    return std::string(name);
  }
  return std::string(name.substr(0, dot));
}

bool is_absolute_path(std::string_view path, const platform_values& platform) {
  if (!is_windows(platform)) {
    return !path.empty() && path.front() == '/';
  }
  const prefix_info prefix = windows_prefix(path);
  switch (prefix.kind) {
  case prefix_kind::none:
    // "\x" is on the current drive, whichever that is.
    return false;
  case prefix_kind::drive:
    // "C:x" is relative to that drive's current folder.
    return prefix.length < path.size() && is_any_separator(path[prefix.length]);
  case prefix_kind::share:
  case prefix_kind::device:
  case prefix_kind::long_path:
    break;
  }
  return true;
}

bool is_plain_file_name(std::string_view name) {
  return name.find_first_of("/\\") == std::string_view::npos && !starts_with_drive(name) &&
         name != "." && name != "..";
}

result<std::string> resolve_inside_root(std::string_view root, std::string_view relative,
                                        const platform_values& platform) {
  if (relative.find('\0') != std::string_view::npos) {
    return fail("Path cannot contain a NUL character.");
  }
  const prefix_info prefix = windows_prefix(relative);
  const bool explicit_root =
      prefix.length < relative.size() && is_any_separator(relative[prefix.length]);
  const bool implied_root = prefix.kind == prefix_kind::share ||
                            prefix.kind == prefix_kind::device ||
                            prefix.kind == prefix_kind::long_path;
  if (prefix.kind != prefix_kind::none && (explicit_root || implied_root)) {
    return fail("Expected a relative path inside the OpenTaxSolver folder.");
  }
  // Left over here are "C:x", which depends on the drive's current folder, and "/x", which has a
  // root but no prefix.
  if (prefix.kind != prefix_kind::none || explicit_root) {
    return fail("Path cannot leave the OpenTaxSolver folder.");
  }
  std::vector<std::string_view> names;
  // Running while the index equals the size gives one last, empty piece for "" and "a/", which is
  // skipped. "a//./b" leaves a and b.
  for (std::size_t at = 0; at <= relative.size();) {
    const std::size_t length = component_length(relative, at, false);
    const std::string_view piece = relative.substr(at, length);
    at += length + 1;
    if (piece.empty() || piece == ".") {
      continue;
    }
    // A ".." is refused even where it would stay inside, as in "a/../b". A drive can also stand in
    // a later piece, as in "a/C:x".
    if (piece == ".." || starts_with_drive(piece)) {
      return fail("Path cannot leave the OpenTaxSolver folder.");
    }
    names.push_back(piece);
  }
  if (names.empty()) {
    return fail("Path cannot be empty.");
  }
  std::string inside;
  for (const auto name : names) {
    // The pieces were split at both kinds of separator, so "a\b/c" becomes "a/b/c" where the
    // platform uses a slash.
    if (!inside.empty()) {
      inside += platform.separator;
    }
    inside += name;
  }
  return join_path(root, inside, platform);
}

} // namespace quillix
