#pragma once

#include "app_handle.hpp"

#include <functional>
#include <nlohmann/json_fwd.hpp>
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

} // namespace quillix
