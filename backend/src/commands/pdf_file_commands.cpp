/*
 * Moves PDFs between disk and base64 text, refusing in both directions bytes that pdf_problem
 * objects to. Writing applies the same size limit as reading, so a PDF too big to read back is not
 * saved.
 */
#include "commands/commands.hpp"
#include "commands/pdf_check.hpp"
#include "commands/replace_user_file.hpp"
#include "platform/files.hpp"
#include "text/base64.hpp"

#include <string>

namespace quillix {

result<PdfContentResult> read_pdf_file(std::string_view path) {
  const std::string file(path);
  const auto bytes = read_file_bytes(file, pdf_read_limit);
  if (!bytes) {
    return fail("Could not read PDF " + file + ": " + bytes.error() + ".");
  }
  if (const auto problem = pdf_problem(*bytes)) {
    return fail("Could not read PDF " + file + ": it is not a whole PDF (" + *problem + ").");
  }
  return PdfContentResult{file, base64_encode(*bytes)};
}

result<FileWriteResult> write_pdf_file(std::string_view path, std::string_view content) {
  const std::string file(path);
  const auto bytes = base64_decode(content);
  if (!bytes) {
    return fail("The PDF to write for " + file + " is not valid base64.");
  }
  // The size first: a PDF that big is refused without reading it through.
  if (bytes->size() > pdf_read_limit.bytes) {
    // The limit itself passes, since only a larger size is refused. The figure is spelled out
    // here, so it has to change together with pdf_read_limit.
    return fail("Could not write PDF " + file + ": it is larger than 64 MiB.");
  }
  if (const auto problem = pdf_problem(*bytes)) {
    return fail("Could not write PDF " + file + ": what was made is not a whole PDF (" + *problem +
                ").");
  }
  // The file is first touched here, so each refusal above leaves its old content alone.
  return replace_user_file(file, *bytes, {"PDF", "PDF"});
}

} // namespace quillix
