#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace quillix {

// Failures carry the system error text.
using file_result = tl::expected<void, std::string>;

// The system's text when it accepts a write but writes no byte.
inline constexpr std::string_view short_write_text = "failed to write whole buffer";

// The text for a path that holds a NUL: the system would see only the part before it.
inline constexpr std::string_view nul_in_path_text = "the path contains a NUL character";

// The text for a device, pipe or socket where a file is read or written.
inline constexpr std::string_view not_regular_file_text = "not a regular file";

// The start of a save's failure text when the new content is in place under its name but the
// folder could not be flushed after the rename, so that it may not be on the disk yet; the system
// error text follows in parentheses.
inline constexpr std::string_view folder_not_flushed_text =
    "the folder could not be flushed after the rename";

// The largest file read whole. Returns, templates and results files are a few tens of KiB; 16 MiB
// leaves a margin of several hundred times and still crosses to the page whole without strain.
inline constexpr std::size_t read_size_limit = std::size_t{16} * 1024 * 1024;

// The text for a file above read_size_limit.
inline constexpr std::string_view too_large_text = "file is larger than 16 MiB";

// The most bytes a whole-file read takes, and the failure text for a file above it.
struct read_limit {
  std::size_t bytes;
  std::string_view too_large_text;
};

// The bound of a text file's read.
inline constexpr read_limit text_read_limit{read_size_limit, too_large_text};

// The bound of a PDF's read and write. A packet of a household's filled forms is about 10 MB;
// 64 MiB leaves a margin of six times, and its base64 (85 MiB) still crosses the bridge.
inline constexpr read_limit pdf_read_limit{std::size_t{64} * 1024 * 1024,
                                           "file is larger than 64 MiB"};

// True when the system reports attributes for `path`, following links; false for a path that
// holds a NUL.
bool path_exists(const std::string& path);

// All bytes of the regular file at `path`, at most `limit.bytes` of them. Never waits for a
// writer: a pipe or device is refused.
tl::expected<std::string, std::string> read_file_bytes(const std::string& path,
                                                       const read_limit& limit = text_read_limit);

// Replaces the content of the regular file at `path` (or of the final target of a link there)
// with `bytes`, flushed to the disk before it answers. A failure leaves the old content whole.
// On POSIX systems the file keeps its permission bits, owner and group: it is replaced through a
// temporary file beside it where the replacement can carry them, and rewritten in place where it
// cannot; a new file gets 0666 less the umask. On Windows it is replaced through a temporary file
// beside it, keeps its hidden, system, archive and not-indexed attributes, and takes the
// permissions that its folder passes on.
// A link that another user owns is never followed: it fails with its path and foreign_link_text.
file_result replace_file_bytes(const std::string& path, std::string_view bytes);

// The start of the text for a rewrite in place that could not keep a copy of the old content
// first; the reason follows.
inline constexpr std::string_view no_in_place_copy_text =
    "could not keep a copy of the old content before rewriting the file in place: ";

// What follows the path of a link of another user's where a save would follow it.
inline constexpr std::string_view foreign_link_text =
    "is a symbolic link that another user owns, and a save never follows one.";

// The text for a link where a file of this program's own should be, which is never written
// through.
inline constexpr std::string_view symbolic_link_text = "is a symbolic link";

// True when the entry at `path` itself is a symbolic link (on Windows also a junction or another
// reparse point); false when it is missing.
bool is_symbolic_link(const std::string& path);

// True when `a` and `b`, their links followed, are one file; false when either is missing.
bool same_file(const std::string& a, const std::string& b);

// The permission bits of the file at `path`, its links followed. Windows files have none: 0 there,
// once the file is found.
tl::expected<unsigned, std::string> permission_bits(const std::string& path);

// Writes `bytes` as the file at `path` through a flushed temporary file beside it, renamed over
// whatever file stands there. A symbolic link at `path` is refused with symbolic_link_text, never
// written through. On POSIX systems the file gets the permission bits of the file at `model`, and
// its owner and group where this user may give them, never those of the file it replaces; on
// Windows the permissions its folder passes on, and its creator as owner.
file_result write_new_file(const std::string& path, std::string_view bytes,
                           const std::string& model);

// Writes `bytes` as write_new_file does, as a file this user alone may read and write (0600 on
// POSIX systems; on Windows, in a folder of the user's own, what that folder passes on).
file_result write_private_file(const std::string& path, std::string_view bytes);

// `path` as seen from the current folder, made absolute, for a program that runs in another
// folder; an absolute path stays as it is.
tl::expected<std::string, std::string> absolute_path(const std::string& path);

} // namespace quillix
