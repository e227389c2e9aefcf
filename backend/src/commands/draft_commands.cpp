#include "commands/commands.hpp"
#include "commands/recovery_drafts.hpp"
#include "platform/recovery_folder.hpp"

#include <memory>
#include <optional>
#include <string>

namespace quillix {
namespace {

// The drafts of this process, made on first use: their id and the hold on their folder last as
// long as the process, so that another window never takes them for a crashed one's.
result<recovery_drafts*> process_drafts() {
  static std::unique_ptr<recovery_drafts> drafts;
  if (!drafts) {
    auto folder = recovery_folder_path();
    if (!folder) {
      return fail("Could not find the recovery folder: " + folder.error());
    }
    drafts = std::make_unique<recovery_drafts>(std::move(*folder));
  }
  return drafts.get();
}

} // namespace

result<DraftIdResult> write_draft(std::string_view document_path, std::string_view content) {
  const auto drafts = process_drafts();
  if (!drafts) {
    return fail(drafts.error());
  }
  return (*drafts)->write(
      document_path.empty() ? std::nullopt : std::optional<std::string>(document_path), content);
}

result<DraftListResult> list_drafts() {
  const auto drafts = process_drafts();
  if (!drafts) {
    return fail(drafts.error());
  }
  return (*drafts)->list();
}

result<DraftContentResult> read_draft(std::string_view id) {
  const auto drafts = process_drafts();
  if (!drafts) {
    return fail(drafts.error());
  }
  return (*drafts)->read(id);
}

result<DraftIdResult> remove_draft(std::string_view id) {
  const auto drafts = process_drafts();
  if (!drafts) {
    return fail(drafts.error());
  }
  return (*drafts)->remove(id);
}

} // namespace quillix
