/*
 * Answers the page's requests to the window, without any system call of its own except in
 * scripted_choice. answer_window_request picks the command, the helpers check its JSON arguments,
 * the matching function in WindowActions does the work, and the result goes out through the
 * responder as JSON text. The responder's flag tells success from failure, and a handled command
 * responds once, whether it succeeds or is refused. scripted_choice stands apart: it takes a
 * chooser's answer from a file instead of a dialog.
 */
#include "shell/window_requests.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

namespace quillix::shell {
namespace {

// Produces, for example, "invalid args `mode` for command `choose_file`: expected a string", sent
// as a quoted JSON string. The strict dump would throw on malformed UTF-8, so pass only fixed
// texts here, as the callers do, and no values from the page.
void refuse_argument(std::string_view command, std::string_view key, std::string_view problem,
                     const Responder& respond) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(problem);
  respond(false, nlohmann::json(text).dump());
}

// The argument `key` when it is present with the JSON type that `is_type` accepts; otherwise
// the request is answered with an argument error and nothing is returned.
const nlohmann::json* take(std::string_view command, const nlohmann::json& args,
                           std::string_view key, bool (nlohmann::json::*is_type)() const noexcept,
                           std::string_view type_name, const Responder& respond) {
  // Arguments that are not a JSON object also end up here as a missing key, because find then
  // returns end(). A key holding null is present and fails the type check instead.
  const auto found = args.find(std::string(key));
  if (found == args.end()) {
    refuse_argument(command, key, "missing required key " + std::string(key), respond);
    return nullptr;
  }
  if (!((*found).*is_type)()) {
    refuse_argument(command, key, "expected " + std::string(type_name), respond);
    return nullptr;
  }
  // Points into `args`, so it is valid only while `args` lives unchanged. On null the caller must
  // just return, as the answer has already been sent.
  return &*found;
}

const nlohmann::json* take_text(std::string_view command, const nlohmann::json& args,
                                std::string_view key, const Responder& respond) {
  return take(command, args, key, &nlohmann::json::is_string, "a string", respond);
}

// Paths and titles may hold bytes that are not valid UTF-8. The replace handler puts U+FFFD in
// their place, where the default would throw and leave the request unanswered.
void answer(const nlohmann::json& value, const Responder& respond) {
  respond(true, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

nlohmann::json optional_text(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// The match is exact and case-sensitive, so "Open" or an empty name gives nothing. Keep it in step
// with mode_name, which is its inverse.
std::optional<ChooserMode> mode_named(std::string_view name) {
  if (name == "open") {
    return ChooserMode::open;
  }
  if (name == "save") {
    return ChooserMode::save;
  }
  if (name == "folder") {
    return ChooserMode::folder;
  }
  return std::nullopt;
}

std::string_view mode_name(ChooserMode mode) {
  switch (mode) {
  case ChooserMode::open:
    return "open";
  case ChooserMode::save:
    return "save";
  case ChooserMode::folder:
    break;
  }
  return "folder";
}

// An empty optional from the action means the folder is there; a text is the reason it is not.
// That text and the path both go into the message, hence the tolerant dump.
void create_folder(const nlohmann::json& args, const WindowActions& actions,
                   const Responder& respond) {
  const auto* path = take_text("create_folder", args, "path", respond);
  if (path == nullptr) {
    return;
  }
  const auto& text = path->get_ref<const std::string&>();
  if (const auto failure = actions.create_folder(text)) {
    respond(false, nlohmann::json("Could not create folder " + text + ": " + *failure)
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return;
  }
  answer(nlohmann::json::object(), respond);
}

void open_served(const nlohmann::json& args, const WindowActions& actions,
                 const Responder& respond) {
  const auto* address = take_text("open_served", args, "address", respond);
  if (address == nullptr) {
    return;
  }
  // The action's message is passed on unchanged, unlike in create_folder, because open_with_system
  // already names the path in it.
  if (const auto failure = actions.open_served(address->get<std::string>())) {
    respond(false, nlohmann::json(*failure).dump(-1, ' ', false,
                                                 nlohmann::json::error_handler_t::replace));
    return;
  }
  answer(nlohmann::json::object(), respond);
}

void choose_file(const nlohmann::json& args, const WindowActions& actions,
                 const Responder& respond) {
  const auto* mode = take_text("choose_file", args, "mode", respond);
  if (mode == nullptr) {
    return;
  }
  // Both arguments must be present before the mode's value is judged, so a missing path is
  // reported ahead of an unknown mode. An empty path is accepted and lets the dialog start in the
  // user's folder.
  const auto* suggested = take_text("choose_file", args, "path", respond);
  if (suggested == nullptr) {
    return;
  }
  const auto& name = mode->get_ref<const std::string&>();
  const auto chooser = mode_named(name);
  if (!chooser) {
    refuse_argument("choose_file", "mode", "expected \"open\", \"save\" or \"folder\"", respond);
    return;
  }
  const auto chosen = actions.choose_file(*chooser, suggested->get<std::string>());
  // The nested braces build the object {"path": ...}. A cancelled dialog is still a successful
  // answer, with null as the path.
  answer({{"path", optional_text(chosen)}}, respond);
}

void show_document(const nlohmann::json& args, const WindowActions& actions,
                   const Responder& respond) {
  const auto* title = take_text("show_document", args, "title", respond);
  if (title == nullptr) {
    return;
  }
  // Checked before the action runs, so a bad flag leaves both the title and the unsaved state as
  // they were.
  const auto* unsaved =
      take("show_document", args, "unsaved", &nlohmann::json::is_boolean, "a boolean", respond);
  if (unsaved == nullptr) {
    return;
  }
  actions.show_document(title->get<std::string>(), unsaved->get<bool>());
  answer(nlohmann::json::object(), respond);
}

} // namespace

// True means the command was known and has been answered, even if with a refusal. False means
// nothing was sent, so the caller still has to get the request answered elsewhere.
bool answer_window_request(std::string_view command, const nlohmann::json& args,
                           const StartInfo& start, const WindowActions& actions,
                           const Responder& respond) {
  if (command == "window_start") {
    nlohmann::ordered_json info;
    info["home"] = start.home;
    info["startFile"] = optional_text(start.start_file);
    info["shippedFolder"] = start.shipped_folder;
    info["pageRestarted"] = start.page_restarted;
    respond(true, info.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  } else if (command == "choose_file") {
    choose_file(args, actions, respond);
  } else if (command == "show_document") {
    show_document(args, actions, respond);
  } else if (command == "close_window") {
    // Answered first: the page that asked is gone once the window closes.
    answer(nlohmann::json::object(), respond);
    actions.close_window();
  } else if (command == "file_exists") {
    const auto* path = take_text("file_exists", args, "path", respond);
    if (path != nullptr) {
      const auto status = actions.status(path->get<std::string>());
      nlohmann::ordered_json info;
      info["exists"] = status.has_value();
      info["modified"] =
          status ? nlohmann::ordered_json(milliseconds_since_epoch(status->modified)) : nullptr;
      // JavaScript numbers are exact only up to 2^53, about 9.0e15, while nanoseconds since 1970
      // are now near 1.7e18; as a number the value would be rounded.
      info["modifiedNs"] =
          status ? nlohmann::ordered_json(nanoseconds_since_epoch_text(status->modified)) : nullptr;
      info["size"] = status ? nlohmann::ordered_json(status->size) : nullptr;
      // False for a missing path, while the time and size fields are null in that case.
      info["folder"] = status && status->folder;
      // A link that leads to nothing yet "does not exist", yet a save there creates its target.
      info["link"] = actions.is_link(path->get<std::string>());
      respond(true, info.dump());
    }
  } else if (command == "create_folder") {
    create_folder(args, actions, respond);
  } else if (command == "open_served") {
    open_served(args, actions, respond);
  } else if (command == "cancel_runs") {
    // The shell may be set up without this function, and calling an empty one would throw. The
    // page gets a success either way.
    if (actions.cancel_runs) {
      actions.cancel_runs();
    }
    answer(nlohmann::json::object(), respond);
  } else if (command == "real_path") {
    const auto* path = take_text("real_path", args, "path", respond);
    if (path != nullptr) {
      answer({{"path", optional_text(actions.real_path(path->get<std::string>()))}}, respond);
    }
  } else {
    return false;
  }
  return true;
}

// Each question is appended to the ".asked" file before the script is read, so it is recorded even
// when no choice follows, for example as "save C:\tax\a.txt". The script is opened afresh on each
// call and only its first line counts, so repeated calls get the same answer until the file
// changes. A missing file or an empty first line acts like a cancelled dialog.
std::optional<std::string> scripted_choice(const std::string& script_path, ChooserMode mode,
                                           const std::string& suggested) {
  std::ofstream asked(script_path + ".asked", std::ios::app);
  asked << mode_name(mode) << ' ' << suggested << '\n';
  std::ifstream script(script_path);
  std::string line;
  if (!std::getline(script, line) || line.empty()) {
    return std::nullopt;
  }
  return line;
}

} // namespace quillix::shell
