#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillix {

// Why a file of `bytes` cannot be read as UTF-8 text, as a clause to follow "Could not read file
// {}: ": UTF-16 or UTF-32 text with a byte-order mark, a binary file, text in Latin-1 (or
// Windows-1252), or bytes that are simply not UTF-8; nothing when it can.
std::optional<std::string> text_file_problem(std::string_view bytes);

// `text` with LF line ends when every line end in it is a lone CR, as in files of old Mac
// programs; any other text unchanged.
std::string lone_cr_lines_as_lf(std::string text);

} // namespace quillix
