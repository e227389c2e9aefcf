/*
 * Drives read_pdf_file and write_pdf_file against real files in a scratch folder and compares
 * paths, bytes and full error texts. The PDFs come from tiny_pdf or, where the size matters, from
 * pdf_of_size, and pass through base64 on their way to and from the commands. Failing inputs stand
 * in tables beside the message expected for them, with the system's own wording taken from
 * os_error. Write tests also look at what is left on disk, since a refused write must not touch
 * the file that was there.
 */
#include "commands/commands.hpp"
#include "helpers/tiny_pdf.hpp"
#include "platform/files.hpp"
#include "test_support.hpp"
#include "text/base64.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillix {
namespace {

namespace fs = std::filesystem;
using testing::codes;
using testing::os_error;
using testing::read_file;
using testing::scratch_folder;
using testing::write_file;

// A whole PDF of exactly `size` bytes: a one-page PDF with a comment line that fills it out.
std::string pdf_of_size(std::size_t size) {
  // `size` must be larger than this plain PDF, so that the comment made below has bytes to
  // overwrite.
  std::string pdf = tiny_pdf::with_table();
  // The comment shifts the offsets that the PDF names, and their digits with them: a round or two
  // settles its length.
  auto line = static_cast<long long>(size) - static_cast<long long>(pdf.size());
  // Each round builds the PDF afresh and corrects `line` by what is still missing. Say the plain
  // PDF has 600 bytes and 1000 are wanted: a comment of 400 bytes whose longer offsets add 2 more
  // gives 1002, so `line` becomes 398 for the next round.
  while (pdf.size() != size) {
    std::string comment(static_cast<std::size_t>(line), 'x');
    // The percent sign opens a PDF comment and the newline ends it, so the filler between them
    // means nothing to a PDF reader. Both bytes are part of `line`.
    comment.front() = '%';
    comment.back() = '\n';
    pdf = tiny_pdf::with_table(comment);
    line += static_cast<long long>(size) - static_cast<long long>(pdf.size());
  }
  return pdf;
}

TEST(pdf_file_commands, read_pdf_file_answers_the_path_and_the_bytes_in_base64) {
  scratch_folder scratch;
  // Lets the bare name below reach the same file as the full path.
  const testing::scoped_cwd in_scratch(scratch.path());
  // A cross-reference stream holds bytes of every kind, NUL and 0xFF among them.
  for (const std::string& pdf : {tiny_pdf::with_table(), tiny_pdf::with_stream()}) {
    write_file(scratch / "forms_out.pdf", pdf);
    for (const std::string& path : {scratch / "forms_out.pdf", std::string("forms_out.pdf")}) {
      const auto read = read_pdf_file(path);
      ASSERT_SUCCEEDS(read);
      // The path comes back as it was given: a relative one stays relative.
      EXPECT_EQ(read->path, path);
      EXPECT_EQ(base64_decode(read->content), pdf);
    }
  }
}

TEST(pdf_file_commands, read_pdf_file_failures_name_the_path_and_why) {
  scratch_folder scratch;
  const std::string pdf = tiny_pdf::with_table();
  write_file(scratch / "page.html", "<html>not a PDF</html>\n");
  // The cut takes the end marker and leaves the start whole, so only the check of the ending can
  // refuse this file.
  write_file(scratch / "cut.pdf", pdf.substr(0, pdf.size() - 7));
  write_file(scratch / "empty.pdf", "");
  // Where the file system allows, a file that size costs no disk space.
  write_file(scratch / "huge.pdf", "");
  // One byte past the limit. The file is all zero bytes and so lacks "%PDF-" too, yet the message
  // expected is the one about size: that check comes first.
  fs::resize_file(testing::fs_path(scratch / "huge.pdf"), pdf_read_limit.bytes + 1);
  const std::pair<std::string, std::string> cases[] = {
      {scratch / "none.pdf",
       "Could not read PDF " + (scratch / "none.pdf") + ": " + os_error(codes.missing_file) + "."},
      {scratch.path(),
       "Could not read PDF " + scratch.path() + ": " + os_error(codes.folder_read_as_file) + "."},
      {"", "Could not read PDF : " + os_error(codes.empty_path) + "."},
      {scratch / "huge.pdf",
       "Could not read PDF " + (scratch / "huge.pdf") + ": file is larger than 64 MiB."},
      {scratch / "page.html", "Could not read PDF " + (scratch / "page.html") +
                                  ": it is not a whole PDF (it does not start with \"%PDF-\")."},
      {scratch / "empty.pdf", "Could not read PDF " + (scratch / "empty.pdf") +
                                  ": it is not a whole PDF (it does not start with \"%PDF-\")."},
      {scratch / "cut.pdf", "Could not read PDF " + (scratch / "cut.pdf") +
                                ": it is not a whole PDF (it does not end with \"%%EOF\")."},
  };
  for (const auto& [path, message] : cases) {
    EXPECT_FAILS_WITH(read_pdf_file(path), message);
  }
}

TEST(pdf_file_commands, write_pdf_file_writes_a_new_file_and_replaces_an_old_one) {
  scratch_folder scratch;
  const std::string path = scratch / "packet.pdf";
  // The first round makes the file, the second replaces it with a different PDF.
  for (const std::string& pdf : {tiny_pdf::with_stream(), tiny_pdf::with_table()}) {
    const auto written = write_pdf_file(path, base64_encode(pdf));
    ASSERT_SUCCEEDS(written);
    EXPECT_EQ(written->path, path);
    EXPECT_EQ(read_file(path), pdf);
  }
  // Nothing else, such as a temporary file, may stay beside the packet.
  EXPECT_EQ(testing::list_folder(scratch.path()), std::vector<std::string>{"packet.pdf"});
}

TEST(pdf_file_commands, a_pdf_at_the_limit_round_trips) {
  scratch_folder scratch;
  // The limit itself is still allowed; the tests around this one refuse a single byte more.
  const std::string pdf = pdf_of_size(pdf_read_limit.bytes);
  ASSERT_EQ(pdf.size(), pdf_read_limit.bytes);
  const std::string content = base64_encode(pdf);
  ASSERT_SUCCEEDS(write_pdf_file(scratch / "packet.pdf", content));
  const auto read = read_pdf_file(scratch / "packet.pdf");
  ASSERT_SUCCEEDS(read);
  // Compared inside EXPECT_TRUE so that a failure does not print both texts: 64 MiB of PDF make
  // about 85 MiB of base64.
  EXPECT_TRUE(read->content == content) << "the bytes read back differ";
}

TEST(pdf_file_commands, a_refused_write_leaves_the_old_file_byte_for_byte) {
  scratch_folder scratch;
  const std::string path = scratch / "packet.pdf";
  const std::string old = tiny_pdf::with_stream();
  write_file(path, old);
  const std::string pdf = tiny_pdf::with_table();
  // A single newline after good base64 is already refused. Empty content is valid base64 for no
  // bytes, so it fails only as a PDF. The half PDF gets a new "%%EOF" to pass the checks of start
  // and end, and fails because "startxref" stood in the lost half.
  const std::pair<std::string, std::string> cases[] = {
      {"not base64!", "The PDF to write for " + path + " is not valid base64."},
      {base64_encode(pdf) + "\n", "The PDF to write for " + path + " is not valid base64."},
      {base64_encode("<html>not a PDF</html>"),
       "Could not write PDF " + path +
           ": what was made is not a whole PDF (it does not start with \"%PDF-\")."},
      {"", "Could not write PDF " + path +
               ": what was made is not a whole PDF (it does not start with \"%PDF-\")."},
      {base64_encode(pdf.substr(0, pdf.size() / 2) + "\n%%EOF\n"),
       "Could not write PDF " + path +
           ": what was made is not a whole PDF (it has no \"startxref\")."},
      {base64_encode(pdf_of_size(pdf_read_limit.bytes + 1)),
       "Could not write PDF " + path + ": it is larger than 64 MiB."},
  };
  for (const auto& [content, message] : cases) {
    EXPECT_FAILS_WITH(write_pdf_file(path, content), message);
    // Checked after each case, so a failure shows which refusal changed the file.
    EXPECT_TRUE(read_file(path) == old) << message;
  }
  EXPECT_EQ(testing::list_folder(scratch.path()), std::vector<std::string>{"packet.pdf"});
}

TEST(pdf_file_commands, write_pdf_file_failures_carry_the_system_text) {
  scratch_folder scratch;
  const std::string content = base64_encode(tiny_pdf::with_table());
  // Unlike the read messages, these end with the system text and no period.
  EXPECT_FAILS_WITH(write_pdf_file(scratch / "missing/packet.pdf", content),
                    "Could not write PDF " + (scratch / "missing/packet.pdf") + ": " +
                        os_error(codes.missing_folder));
  // The command must not make the missing parent folder on its way to failing.
  EXPECT_FALSE(fs::exists(testing::fs_path(scratch / "missing")));
  EXPECT_FAILS_WITH(write_pdf_file(scratch.path(), content),
                    "Could not write PDF " + scratch.path() + ": " +
                        os_error(codes.folder_written_as_file));
  EXPECT_FAILS_WITH(write_pdf_file("", content),
                    "Could not write PDF : " + os_error(codes.empty_path));
}

} // namespace
} // namespace quillix
