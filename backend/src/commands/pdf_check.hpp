#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillix {

// Why `bytes` is not a whole PDF, as a clause to follow "what it wrote is not a whole PDF"
// ("it has no pages"); nothing when it is one. Whole means: the header first, the end-of-file
// marker last, a cross-reference table or stream where "startxref" says, a /Root in its trailer,
// every object that the table lists where it says, and at least one page object.
std::optional<std::string> pdf_problem(std::string_view bytes);

} // namespace quillix
