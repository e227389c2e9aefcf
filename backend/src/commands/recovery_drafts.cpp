/*
 * Keeps unsaved returns as JSON files, one draft per folder, in folders named by random ids under
 * folder_. The first write takes this process's own folder and keeps it in own_, which is not
 * reset afterwards. Other drafts are reached through take, which fails at once when the folder is
 * held elsewhere, so a draft in use by another window is left alone. Calls tell their own draft by
 * comparing the id with own_id_, and skip take for it.
 */
#include "commands/recovery_drafts.hpp"

#include "platform/files.hpp"
#include "platform/folder_view.hpp"
#include "platform/platform_values.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>
#include <utility>

namespace quillix {
namespace {

// Sixteen digits of four bits use up the 64 random bits. A longer id would make new_id shift by 64
// or more, which is undefined.
constexpr std::size_t id_length = 16;

// 64 random bits as hex: unique among the drafts of one user, and never a name that leaves the
// folder.
std::string new_id() {
  std::random_device source;
  const std::uint64_t bits = (std::uint64_t{source()} << 32U) | source();
  static constexpr std::string_view digits = "0123456789abcdef";
  std::string id(id_length, '0');
  for (std::size_t i = 0; i < id_length; ++i) {
    // Takes four bits per digit, lowest first: bits that end in 0x1f give an id that starts with
    // "f1".
    id[i] = digits[(bits >> (4U * i)) & 0xFU];
  }
  return id;
}

// Ids from callers become folder names, so the exact length and the digit set keep out separators
// and "..". Upper case is refused too, as new_id writes lower case only.
bool is_draft_id(std::string_view id) {
  return id.size() == id_length && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string joined(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += current_platform.separator;
  path += name;
  return path;
}

// A draft file as this program writes it: the return's path (null for none) and its text.
std::string draft_json(const std::optional<std::string>& document_path, std::string_view content) {
  nlohmann::ordered_json draft;
  draft["document_path"] = document_path ? nlohmann::ordered_json(*document_path) : nullptr;
  draft["content"] = content;
  // Bytes that are not UTF-8 are written as U+FFFD. The library's default handler would throw
  // instead, and the draft would not be saved.
  return draft.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The draft in `bytes`, or none when it is not one this program wrote.
std::optional<DraftContentResult> parse_draft(const std::string& bytes) {
  // With exceptions turned off, broken JSON gives a discarded value, which fails is_object below.
  // The contains tests come before the reads because operator[] on a const object must not be
  // given a missing key.
  const auto draft = nlohmann::json::parse(bytes, nullptr, false);
  if (!draft.is_object() || !draft.contains("content") || !draft["content"].is_string() ||
      !draft.contains("document_path")) {
    return std::nullopt;
  }
  const auto& path = draft["document_path"];
  if (!path.is_null() && !path.is_string()) {
    return std::nullopt;
  }
  DraftContentResult read;
  read.content = draft["content"].get<std::string>();
  if (path.is_string()) {
    read.document_path = path.get<std::string>();
  }
  return read;
}

} // namespace

recovery_drafts::recovery_drafts(std::string folder)
    : folder_(std::move(folder)), own_id_(new_id()) {}

// Checks the id before building a path from it, then opens the folder and holds it. The caller
// owns the hold through the returned work_folder, and drops it by destroying that object.
result<work_folder> recovery_drafts::take(std::string_view id) {
  if (!is_draft_id(id)) {
    return fail("No recovery draft is named " + std::string(id) + ".");
  }
  const std::string path = joined(folder_, id);
  auto folder = work_folder::open(path);
  if (!folder) {
    return fail("Could not open recovery draft " + path + ": " + folder.error());
  }
  // Waits zero milliseconds: a window may keep its folder for as long as it runs, so waiting could
  // block the caller without end.
  if (auto held = folder->hold(std::chrono::milliseconds(0)); !held) {
    if (held.error() == folder_busy_text) {
      return fail("The recovery draft " + std::string(id) +
                  " belongs to a window that is still open.");
    }
    return fail("Could not open recovery draft " + path + ": " + held.error());
  }
  return std::move(*folder);
}

result<DraftIdResult> recovery_drafts::write(const std::optional<std::string>& document_path,
                                             std::string_view content) {
  if (!own_) {
    // The recovery folder first: made private, as every folder of drafts must be.
    if (auto parent = work_folder::open(folder_); !parent) {
      return fail("Could not open the recovery folder " + folder_ + ": " + parent.error());
    }
    auto own = take(own_id_);
    if (!own) {
      return fail(own.error());
    }
    // Set only once the folder is held, so after a failed take the next write tries again.
    own_ = std::move(*own);
  }
  const std::string path = joined(joined(folder_, own_id_), draft_file_name);
  if (auto written = write_private_file(path, draft_json(document_path, content)); !written) {
    return fail("Could not write recovery draft " + path + ": " + written.error());
  }
  return DraftIdResult{own_id_};
}

result<DraftListResult> recovery_drafts::list() {
  DraftListResult found;
  // A missing folder means that no draft was written yet, which is an empty list and not a
  // failure.
  if (!path_exists(folder_)) {
    return found;
  }
  auto names = folder_entries(folder_);
  if (!names) {
    return fail("Could not read the recovery folder " + folder_ + ": " + names.error());
  }
  std::sort(names->begin(), names->end());
  for (const std::string& name : *names) {
    if (!is_draft_id(name)) {
      continue;
    }
    const bool own = name == own_id_;
    // Another window's draft, or a folder that is not one of ours, is passed over.
    if (!own && !take(name)) {
      continue;
    }
    const auto bytes = read_file_bytes(joined(joined(folder_, name), draft_file_name));
    // A folder whose file is missing or does not parse is left out, so one bad draft does not hide
    // the others.
    const auto draft = bytes ? parse_draft(*bytes) : std::nullopt;
    if (draft) {
      found.drafts.push_back({name, draft->document_path, own});
    }
  }
  // This process's own first: a page that starts again takes its own draft back before others.
  std::stable_partition(found.drafts.begin(), found.drafts.end(),
                        [](const DraftEntry& entry) { return entry.own; });
  return found;
}

result<DraftContentResult> recovery_drafts::read(std::string_view id) {
  // Declared outside the branch so that the hold on another draft lasts until its file has been
  // read and parsed.
  std::optional<work_folder> held;
  if (id != own_id_) {
    auto taken = take(id);
    if (!taken) {
      return fail(taken.error());
    }
    held = std::move(*taken);
  }
  const std::string path = joined(joined(folder_, id), draft_file_name);
  const auto bytes = read_file_bytes(path);
  if (!bytes) {
    return fail("Could not read recovery draft " + path + ": " + bytes.error());
  }
  auto draft = parse_draft(*bytes);
  if (!draft) {
    return fail("Could not read recovery draft " + path + ": not a draft of this program");
  }
  return std::move(*draft);
}

result<DraftIdResult> recovery_drafts::remove(std::string_view id) {
  const std::string folder = joined(folder_, id);
  if (id == own_id_) {
    // The folder stays held for the next draft.
    if (own_) {
      if (auto removed = own_->remove_file(draft_file_name); !removed) {
        return fail("Could not remove recovery draft " + joined(folder, draft_file_name) + ": " +
                    removed.error());
      }
    }
    return DraftIdResult{own_id_};
  }
  // A draft that is already gone counts as removed, but a malformed id is still an error. When the
  // folder exists, take makes that same check.
  if (!path_exists(folder)) {
    if (!is_draft_id(id)) {
      return fail("No recovery draft is named " + std::string(id) + ".");
    }
    return DraftIdResult{std::string(id)};
  }
  {
    // The block ends the life of taken, and with it the hold, before the folder itself is removed.
    auto taken = take(id);
    if (!taken) {
      return fail(taken.error());
    }
    if (auto cleared = taken->clear(); !cleared) {
      return fail("Could not remove recovery draft " + folder + ": " + cleared.error());
    }
  }
  // Let go of, then removed with what is left (the hold's own lock file, where it has one).
  std::error_code error;
  // The id has passed take by now, so this path is a direct child of folder_. Going through
  // u8string makes the path read as UTF-8 whatever the system's narrow encoding is.
  std::filesystem::remove_all(std::filesystem::path(std::u8string(folder.begin(), folder.end())),
                              error);
  if (error) {
    return fail("Could not remove recovery draft " + folder + ": " + error.message());
  }
  return DraftIdResult{std::string(id)};
}

} // namespace quillix
