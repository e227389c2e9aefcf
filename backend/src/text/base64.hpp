#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillix {

// `bytes` in base64 (RFC 4648, the standard alphabet, padded with "=").
std::string base64_encode(std::string_view bytes);

// The bytes that the base64 text `text` encodes; nothing unless it is exactly what base64_encode
// would write for them: a length that is a multiple of four, only the alphabet's characters, "="
// only as the last one or two, and no bits set past the last byte. No white space is taken.
std::optional<std::string> base64_decode(std::string_view text);

} // namespace quillix
