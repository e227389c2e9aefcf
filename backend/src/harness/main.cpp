// quillix-dispatch: answers one command request read from standard input, as the window would,
// so the command layer can be tried and tested without a window.
//
//   echo '{"command":"read_text_file","args":{"path":"notes.txt"}}' | quillix-dispatch
//
// Prints one line: "ok " and the result record, "err " and the message as a JSON string, or
// "unhandled" when the name is none of the commands. Malformed input exits with status 2.

#include "commands/commands.hpp"
#include "dispatch.hpp"
#include "platform/process.hpp"
#include "program_folder_app.hpp"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

namespace {

int usage_error(const std::string& problem) {
  std::cerr << "quillix-dispatch: " << problem
            << "\nexpected one JSON object {\"command\": NAME, \"args\": OBJECT} on standard input"
            << '\n';
  return 2;
}

} // namespace

int main() {
  // As in the window: a pipe whose reader went away fails one command, not the program.
  quillix::ignore_broken_pipes();
  const std::string input{std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>()};
  const auto request = nlohmann::json::parse(input, nullptr, false);
  if (request.is_discarded()) {
    return usage_error("standard input is not valid JSON");
  }
  if (!request.is_object() || !request.contains("command") || !request["command"].is_string()) {
    return usage_error("the request has no \"command\" string");
  }
  if (!request.contains("args") || !request["args"].is_object()) {
    return usage_error("the request has no \"args\" object");
  }
  const quillix::ProgramFolderApp app;
  const bool handled = quillix::dispatch_command(
      app, request["command"].get<std::string>(), request["args"],
      [](bool ok, const std::string& json) { std::cout << (ok ? "ok " : "err ") << json << '\n'; });
  if (!handled) {
    std::cout << "unhandled\n";
  }
  // As the window does when it closes.
  quillix::remove_run_copies();
  return 0;
}
