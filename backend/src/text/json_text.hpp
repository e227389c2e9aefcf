#pragma once

#include <string>
#include <string_view>

namespace quillix {

// Appends `utf8` (which must be well-formed UTF-8) to `out` as a JSON string, quotes and all,
// escaped exactly as nlohmann::json writes it: a long file's text is copied span by span rather
// than checked and escaped character by character.
void append_json_string(std::string& out, std::string_view utf8);

} // namespace quillix
