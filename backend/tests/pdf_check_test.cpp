// The check that a PDF tool's output is a whole PDF, on small PDFs made whole and then broken.
#include "commands/pdf_check.hpp"
#include "helpers/tiny_pdf.hpp"

#include <gtest/gtest.h>
#include <string>

namespace quillix {
namespace {

// `text` with its first `from` replaced by `to`, which must be there.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // A missing text fails the test but gives the input back unchanged, since replace would throw at
  // npos.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A replacement that should leave the PDF whole has to keep its length, or the offsets in the
// table would be wrong: /Type /Page with one blank after it is twelve bytes, and so is /Type/Page
// with two. The case with /Prev names object 9 as its root, which its own table of objects 0 to 3
// does not list.
TEST(pdf_check, whole_pdfs_pass) {
  const std::string table = tiny_pdf::with_table();
  const std::string cases[] = {
      table,
      tiny_pdf::with_stream(),
      // Line ends after the marker, and /Type/Page without a blank.
      table + "\r\n",
      replaced(table, "/Type /Page ", "/Type/Page  "),
      // An update lists what it changed; its root lies in the section before.
      tiny_pdf::with_table("", tiny_pdf::page_objects, "/Root 9 0 R /Prev 9"),
      // A literal string with ">>" and parentheses inside a trailer dictionary.
      tiny_pdf::with_table("", tiny_pdf::page_objects, "/Info (a >> b \\) (c)) /Root 1 0 R"),
  };
  for (const std::string& pdf : cases) {
    EXPECT_EQ(pdf_problem(pdf), std::nullopt) << pdf;
  }
}

TEST(pdf_check, each_fault_is_named) {
  const std::string table = tiny_pdf::with_table();
  // The word startxref and its line end are ten characters, so this is where the digits begin;
  // at_offset holds the PDF up to them, ready for another number.
  const std::size_t startxref = table.rfind("startxref\n") + 10;
  const std::string at_offset = table.substr(0, startxref);
  // Cutting seven bytes takes off the end marker and the line ends on both sides of it. The
  // twenty-digit offset does not fit in 64 bits. Object 1 starts at 9, right after the nine-byte
  // header, so 10 is wrong by one byte. The count 4 covers the free entry and three objects, so 5
  // promises an entry where the trailer stands. /Leaf is as long as /Page, which keeps the offsets
  // right and leaves the missing page as the only fault.
  const std::pair<std::string, std::string> cases[] = {
      {"", "it does not start with \"%PDF-\""},
      {"<html>not a PDF</html>\n", "it does not start with \"%PDF-\""},
      {table.substr(0, table.size() - 7), "it does not end with \"%%EOF\""},
      {"%PDF-1.4\n%%EO", "it does not end with \"%%EOF\""},
      {"%PDF-1.4\n%%EOF\n", "it has no \"startxref\""},
      {table.substr(0, table.size() / 2) + "\n%%EOF\n", "it has no \"startxref\""},
      {at_offset + "\n%%EOF\n", "its \"startxref\" is not followed by an offset"},
      {at_offset + "12 34\n%%EOF\n", "its \"startxref\" is not followed by an offset"},
      {at_offset + "99999999999999999999\n%%EOF\n",
       "its \"startxref\" is not followed by an offset"},
      {at_offset + "9999\n%%EOF\n", "its \"startxref\" points past its end"},
      {at_offset + "1\n%%EOF\n", "there is no cross-reference table where \"startxref\" says"},
      {replaced(table, "xref\n0 4", "xref\n0 5"), "its cross-reference table is broken"},
      {replaced(table, "xref\n0 4", "xref\n0 9999"), "its cross-reference table is broken"},
      {replaced(table, "65535 f", "65535 x"), "its cross-reference table is broken"},
      {replaced(table, "trailer\n<<", "trailer\n[["), "its trailer is broken"},
      {replaced(table, "/Root 1 0 R", "/Rooted 1 0 R"), "its trailer names no /Root"},
      {replaced(table, "/Root 1 0 R", "/Root 1 0 X"), "its trailer names no /Root"},
      {replaced(table, "/Root 1 0 R", "/Root 7 0 R"),
       "its cross-reference table does not list its /Root"},
      {replaced(table, "0000000009 00000 n", "0000000010 00000 n"),
       "object 1 is not where its cross-reference table says"},
      {replaced(table, "0000000009 00000 n", "0000099999 00000 n"),
       "object 1 is not where its cross-reference table says"},
      {replaced(table, "n \ntrailer", "n \n0000099999 00000 n \ntrailer"),
       "its cross-reference table is broken"},
      {replaced(table, "/Type /Page ", "/Type /Leaf "), "it has no pages"},
      {replaced(tiny_pdf::with_stream(), "/Type /Page ", "/Type /Leaf "), "it has no pages"},
      {tiny_pdf::with_stream("/Type /XRefs /Root 1 0 R"),
       "its cross-reference stream is not where \"startxref\" says"},
      {replaced(tiny_pdf::with_stream(), "stream\n", "strea\n"),
       "its cross-reference stream is not where \"startxref\" says"},
      {tiny_pdf::with_stream("/Type /XRef"), "its cross-reference stream names no /Root"},
  };
  for (const auto& [pdf, problem] : cases) {
    EXPECT_EQ(pdf_problem(pdf), problem) << pdf;
  }
}

} // namespace
} // namespace quillix
