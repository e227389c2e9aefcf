#pragma once

#include "app_handle.hpp"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quillix {

// Sends the one answer of a request: ok with the result record as compact JSON, or not ok
// with the error message as a JSON string.
using Responder = std::function<void(bool ok, std::string json)>;

// Runs one of the commands synchronously and answers through `respond`; returns false,
// without answering, when `command` is none of them.
bool dispatch_command(const AppHandle& app, std::string_view command, const nlohmann::json& args,
                      const Responder& respond);

// The path of the PDF that the answer `json` of a `command` names, when it is the successful
// answer (`ok`) of a fill_forms request; none otherwise.
std::optional<std::string> filled_forms_path(std::string_view command, bool ok,
                                             std::string_view json);

} // namespace quillix
