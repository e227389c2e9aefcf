#pragma once

#include "platform/work_folder.hpp"
#include "result.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillix {

// The recovery drafts in one folder: each process that writes one keeps it in a folder of its
// own there, named by an id it makes at random, and holds that folder for as long as it runs. A
// draft whose folder nobody holds is left from a program that ended without settling it, such
// as one that crashed; a draft whose folder another running process holds is that window's and
// is never shown here.
class recovery_drafts {
public:
  // Drafts in `folder` (made, private to this user, when the first draft is written), with a
  // new id of this process's own.
  explicit recovery_drafts(std::string folder);

  // This process's draft id.
  [[nodiscard]] const std::string& own_id() const { return own_id_; }

  // Replaces this process's draft with `content`, the unsaved text of the return at
  // `document_path` (none: a return with no file yet). A crash while it writes leaves the last
  // draft whole.
  [[nodiscard]] result<DraftIdResult> write(const std::optional<std::string>& document_path,
                                            std::string_view content);

  // This process's draft, if it has one, and every draft left by a process that has ended.
  [[nodiscard]] result<DraftListResult> list();

  // The return's path and text of the draft `id`: this process's own or one left behind.
  [[nodiscard]] result<DraftContentResult> read(std::string_view id);

  // Removes the draft `id`: this process's own or one left behind; a draft that is gone is fine.
  [[nodiscard]] result<DraftIdResult> remove(std::string_view id);

private:
  // The folder of draft `id`, held while this object looks at it, or the message that refuses it.
  result<work_folder> take(std::string_view id);

  std::string folder_;
  std::string own_id_;
  // This process's own draft folder, held from its first draft on.
  std::optional<work_folder> own_;
};

// The name of the draft file inside a draft's folder.
inline constexpr std::string_view draft_file_name = "draft.json";

} // namespace quillix
