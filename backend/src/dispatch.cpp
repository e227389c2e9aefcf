/*
 * Turns a command name and its JSON arguments into one call of a command function, and the outcome
 * into one JSON answer. run_command picks the branch by name; take_texts and take_flag check the
 * arguments before the command runs, so a request with bad arguments ends before it has any
 * effect. The command's result then goes through to_answer, which picks an answer_json overload
 * for a record or quotes the error message. dispatch_command wraps all this, catches exceptions
 * and calls the responder at most once. filled_forms_path works the other way and reads a path
 * back out of a finished answer.
 */
#include "dispatch.hpp"

#include "commands/commands.hpp"
#include "result.hpp"
#include "text/json_text.hpp"

#include <array>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace quillix {
namespace {

using ordered_json = nlohmann::ordered_json;

// Paths built from the environment (the temporary folder) may hold bytes that are not UTF-8;
// they are shown with U+FFFD rather than breaking the answer.
std::string compact(const ordered_json& value) {
  // The indent of -1 keeps the answer on one line. The default error handler would throw on
  // invalid UTF-8, so the replacing one has to be named here.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::ordered_json to_json(const FileWriteResult& record) {
  ordered_json out = ordered_json::object();
  out["path"] = record.path;
  return out;
}

nlohmann::ordered_json to_json(const FilledFormsResult& record) {
  ordered_json out = ordered_json::object();
  // filled_forms_path looks this key up again in the finished answer, so the two names must change
  // together.
  out["path"] = record.path;
  return out;
}

nlohmann::ordered_json to_json(const FormFilesResult& record) {
  ordered_json out = ordered_json::object();
  out["template_path"] = record.template_path;
  out["template_found"] = record.template_found;
  out["solver_path"] = record.solver_path;
  out["solver_found"] = record.solver_found;
  return out;
}

nlohmann::ordered_json to_json(const DraftIdResult& record) {
  ordered_json out = ordered_json::object();
  out["id"] = record.id;
  return out;
}

// An empty optional becomes null instead of dropping the key, so a record has the same keys in
// every answer.
template <class T> ordered_json optional_json(const std::optional<T>& value) {
  return value ? ordered_json(*value) : ordered_json(nullptr);
}

nlohmann::ordered_json to_json(const SolverRunResult& record) {
  ordered_json out = ordered_json::object();
  out["status_code"] = optional_json(record.status_code);
  out["stdout"] = record.stdout_text;
  out["stderr"] = record.stderr_text;
  out["output_path"] = optional_json(record.output_path);
  out["output_text"] = optional_json(record.output_text);
  out["output_not_utf8"] = record.output_not_utf8;
  return out;
}

nlohmann::ordered_json to_json(const DraftListResult& record) {
  ordered_json drafts = ordered_json::array();
  for (const DraftEntry& entry : record.drafts) {
    ordered_json draft = ordered_json::object();
    draft["id"] = entry.id;
    draft["document_path"] = optional_json(entry.document_path);
    draft["own"] = entry.own;
    drafts.push_back(std::move(draft));
  }
  ordered_json out = ordered_json::object();
  out["drafts"] = std::move(drafts);
  return out;
}

nlohmann::ordered_json to_json(const FolderListResult& record) {
  ordered_json entries = ordered_json::array();
  for (const FolderEntry& entry : record.entries) {
    ordered_json item = ordered_json::object();
    item["name"] = entry.name;
    // The keys differ from the field names here: "modified" carries modified_ms and "modifiedNs"
    // carries modified_ns. Readers of the answer depend on the keys, not on the fields.
    item["modified"] = entry.modified_ms;
    item["modifiedNs"] = entry.modified_ns;
    item["size"] = entry.size;
    entries.push_back(std::move(item));
  }
  ordered_json out = ordered_json::object();
  out["entries"] = std::move(entries);
  return out;
}

nlohmann::ordered_json to_json(const DraftContentResult& record) {
  ordered_json out = ordered_json::object();
  out["document_path"] = optional_json(record.document_path);
  out["content"] = record.content;
  return out;
}

// When ok is true, json holds a record as an object; otherwise it holds the error message as a
// quoted JSON string. Either way it is finished JSON text that is passed on unchanged.
struct answer {
  bool ok;
  std::string json;
};

// Serves the records that have a to_json overload; the two plain overloads below win for their own
// types because a non-template function is preferred on an equal match. A new to_json overload
// belongs above this template: lookup inside a template does not find later functions in an
// unnamed namespace.
template <class T> std::string answer_json(const T& record) {
  return compact(to_json(record));
}

// A file's text, written straight into the answer: it is checked UTF-8 already, and may run to
// megabytes that a JSON value would copy and check again.
std::string answer_json(const FileContentResult& record) {
  // No quotes are added around the text here, so append_json_string has to write them along with
  // the escapes.
  std::string json = R"({"content":)";
  append_json_string(json, record.content);
  json += '}';
  return json;
}

// A PDF's base64 written straight into the answer: it needs no escaping, and runs to megabytes.
std::string answer_json(const PdfContentResult& record) {
  // The path may need escaping and goes through compact, which also supplies its quotes; the
  // content gets literal quotes. A path a.pdf with content QUJD gives
  // {"path":"a.pdf","content":"QUJD"}.
  std::string json = R"({"path":)" + compact(ordered_json(record.path)) + R"(,"content":")";
  // The 2 covers the closing quote and brace, so appending the content does not reallocate.
  json.reserve(json.size() + record.content.size() + 2);
  json += record.content;
  json += "\"}";
  return json;
}

template <class T> answer to_answer(const result<T>& outcome) {
  if (outcome) {
    return {true, answer_json(*outcome)};
  }
  return {false, compact(ordered_json(outcome.error()))};
}

// For the key id of read_draft the text reads: invalid args `id` for command `read_draft`: missing
// required key id. It comes back as a failed answer, ready to send.
answer argument_error(std::string_view command, std::string_view key, std::string_view problem) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(problem);
  return {false, compact(ordered_json(text))};
}

// Takes the text arguments named by `keys`, in that order; the first missing or non-string
// value ends the request with an argument error.
template <std::size_t N>
tl::expected<std::array<std::string, N>, answer>
take_texts(std::string_view command, const nlohmann::json& args,
           const std::array<std::string_view, N>& keys) {
  std::array<std::string, N> texts;
  for (std::size_t i = 0; i < N; ++i) {
    const std::string key(keys[i]);
    // Arguments that are not an object count as having no keys, so the first key is reported
    // missing.
    const auto found = args.is_object() ? args.find(key) : args.end();
    if (found == args.end()) {
      return tl::unexpected(
          argument_error(command, key, "missing required key " + std::string(key)));
    }
    // A key that is present with null gets this far and fails as "expected a string, found null",
    // not as a missing key.
    if (!found->is_string()) {
      return tl::unexpected(argument_error(
          command, key, std::string("expected a string, found ") + found->type_name()));
    }
    texts[i] = found->get<std::string>();
  }
  return texts;
}

// Spreads the checked texts over the parameters of body, which must therefore accept N of them.
// The order in keys decides which parameter gets which text; since all are strings, the compiler
// does not notice a swapped pair. The body runs before this returns, so it may use references to
// the caller's variables.
template <std::size_t N, class Body>
answer with_texts(std::string_view command, const nlohmann::json& args,
                  const std::array<std::string_view, N>& keys, Body&& body) {
  const auto texts = take_texts(command, args, keys);
  if (!texts) {
    return texts.error();
  }
  return to_answer(std::apply(std::forward<Body>(body), *texts));
}

// Takes the yes-or-no argument `key`; a missing or non-boolean value ends the request with an
// argument error.
tl::expected<bool, answer> take_flag(std::string_view command, const nlohmann::json& args,
                                     std::string_view key) {
  const std::string name(key);
  const auto found = args.is_object() ? args.find(name) : args.end();
  if (found == args.end()) {
    return tl::unexpected(argument_error(command, key, "missing required key " + name));
  }
  // Nothing is converted: 1 or the string "true" is refused like other non-boolean values.
  if (!found->is_boolean()) {
    return tl::unexpected(argument_error(
        command, key, std::string("expected a boolean, found ") + found->type_name()));
  }
  return found->get<bool>();
}

// Names are compared exactly, and an empty optional means that none matched; a failing command
// still returns an answer. That difference tells dispatch_command whether to respond at all.
std::optional<answer> run_command(const AppHandle& app, std::string_view command,
                                  const nlohmann::json& args) {
  using keys1 = std::array<std::string_view, 1>;
  using keys2 = std::array<std::string_view, 2>;
  using keys3 = std::array<std::string_view, 3>;
  using keys4 = std::array<std::string_view, 4>;
  if (command == "read_template") {
    return with_texts(command, args, keys2{"otsRoot", "templatePath"},
                      [&](const std::string& ots_root, const std::string& template_path) {
                        return read_template(app, ots_root, template_path);
                      });
  }
  if (command == "find_form_files") {
    return with_texts(command, args, keys3{"otsRoot", "templatePath", "solverName"},
                      [&](const std::string& ots_root, const std::string& template_path,
                          const std::string& solver_name) {
                        return find_form_files(app, ots_root, template_path, solver_name);
                      });
  }
  if (command == "read_text_file") {
    return with_texts(command, args, keys1{"path"},
                      [](const std::string& path) { return read_text_file(path); });
  }
  if (command == "write_text_file") {
    return with_texts(command, args, keys2{"path", "content"},
                      [](const std::string& path, const std::string& content) {
                        return write_text_file(path, content);
                      });
  }
  if (command == "read_pdf_file") {
    return with_texts(command, args, keys1{"path"},
                      [](const std::string& path) { return read_pdf_file(path); });
  }
  if (command == "write_pdf_file") {
    return with_texts(command, args, keys2{"path", "content"},
                      [](const std::string& path, const std::string& content) {
                        return write_pdf_file(path, content);
                      });
  }
  if (command == "list_folder") {
    return with_texts(command, args, keys1{"path"},
                      [](const std::string& path) { return list_folder(path); });
  }
  if (command == "keep_results") {
    return with_texts(command, args, keys2{"returnPath", "content"},
                      [](const std::string& return_path, const std::string& content) {
                        return keep_results(return_path, content);
                      });
  }
  if (command == "run_solver") {
    return with_texts(command, args, keys4{"otsRoot", "solverName", "inputFileName", "content"},
                      [&](const std::string& ots_root, const std::string& solver_name,
                          const std::string& input_file_name, const std::string& content) {
                        return run_solver(app, ots_root, solver_name, input_file_name, content);
                      });
  }
  if (command == "write_draft") {
    return with_texts(command, args, keys2{"documentPath", "content"},
                      [](const std::string& document_path, const std::string& content) {
                        return write_draft(document_path, content);
                      });
  }
  if (command == "list_drafts") {
    return to_answer(list_drafts());
  }
  if (command == "read_draft") {
    return with_texts(command, args, keys1{"id"},
                      [](const std::string& id) { return read_draft(id); });
  }
  if (command == "remove_draft") {
    return with_texts(command, args, keys1{"id"},
                      [](const std::string& id) { return remove_draft(id); });
  }
  if (command == "fill_forms") {
    // The texts first, in their order, then the flag, then the return's path.
    const auto texts = take_texts(command, args, keys3{"otsRoot", "formDataName", "resultsText"});
    if (!texts) {
      return texts.error();
    }
    // with_texts passes on texts only, so these mixed arguments are taken by hand. Each step
    // returns at its first error: with the flag and returnPath both missing, the answer names
    // roundToWholeDollars.
    const auto round = take_flag(command, args, "roundToWholeDollars");
    if (!round) {
      return round.error();
    }
    const auto return_path = take_texts(command, args, keys1{"returnPath"});
    if (!return_path) {
      return return_path.error();
    }
    const auto& [ots_root, form_data_name, results_text] = *texts;
    return to_answer(
        fill_forms(app, ots_root, form_data_name, results_text, *round, (*return_path)[0]));
  }
  return std::nullopt;
}

} // namespace

std::optional<std::string> filled_forms_path(std::string_view command, bool ok,
                                             std::string_view json) {
  // Tested before parsing, since answers of other commands can run to megabytes.
  if (command != "fill_forms" || !ok) {
    return std::nullopt;
  }
  // With exceptions turned off, malformed text gives a discarded value, which fails the object
  // test below.
  const auto record = nlohmann::json::parse(json, nullptr, false);
  // The order matters: contains must come before the lookup, because indexing a const JSON object
  // with an absent key is not allowed.
  if (!record.is_object() || !record.contains("path") || !record["path"].is_string()) {
    return std::nullopt;
  }
  return record["path"].get<std::string>();
}

bool dispatch_command(const AppHandle& app, std::string_view command, const nlohmann::json& args,
                      const Responder& respond) {
  std::optional<answer> reply;
  // The one place where a stray exception from a body becomes an answer.
  try {
    reply = run_command(app, command, args);
  } catch (const std::exception& error) {
    reply = answer{false, compact(ordered_json(std::string("Unexpected error: ") + error.what()))};
  } catch (...) {
    reply = answer{false, compact(ordered_json("Unexpected error."))};
  }
  if (!reply) {
    return false;
  }
  // Stands outside the try block, so an exception thrown by respond goes to the caller and does
  // not lead to a second answer.
  respond(reply->ok, std::move(reply->json));
  return true;
}

} // namespace quillix
