#pragma once

#include "result.hpp"

#include <string_view>

namespace quillix {

// Writes `bytes` beside the return at `return_path` as its name up to the last dot followed by
// `suffix` ("_out.txt"), through a flushed temporary file renamed into place, with the return's
// permission bits, owner and group: whom the return is hidden from, what it yields is hidden from
// too. Refuses a symbolic link in that place and the return itself. `what` names the file in
// messages, in lower case ("results").
result<FileWriteResult> write_beside_return(std::string_view return_path, std::string_view suffix,
                                            std::string_view bytes, std::string_view what);

} // namespace quillix
