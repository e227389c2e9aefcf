// A stand-in for the OpenTaxSolver folder's PDF tool, called as the real one is:
//   scripted_pdf_tool [-round_to_whole_numbers] META RESULTS PAGES -o OUT
// What it does is chosen by the environment variable SCRIPTED_PDF_TOOL:
//   pdf (or unset)  write a small whole PDF of one page to OUT that records, one per line after
//                   "%", its arguments, its working folder and the content of RESULTS; exit 0
//   fail            write the start of a PDF to OUT, print "Cannot open 'RESULTS'" and exit 1,
//                   as the real tool does on a missing input
//   hang            write the start of a PDF to OUT and wait until ended from outside
//   garbage         write bytes that are no PDF to OUT; exit 0
//   cut             write a PDF without its end-of-file marker to OUT; exit 0
//   bare            write a header and an end-of-file marker and nothing between to OUT; exit 0
//   half            write the first half of a whole PDF and an end-of-file marker to OUT; exit 0
//   none            write nothing; exit 0
// Texts are UTF-8.

#include "scripted_solver.hpp"
#include "tiny_pdf.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::filesystem::path file_path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string read_all(const std::string& name) {
  std::ifstream in(file_path(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const std::string& name, const std::string& bytes) {
  std::ofstream(file_path(name), std::ios::binary) << bytes;
}

} // namespace

int main(int argc, char** argv) {
  scripted::prepare_streams();
  const auto args = scripted::arguments(argc, argv);
  const char* chosen = std::getenv("SCRIPTED_PDF_TOOL");
  const std::string mode = chosen != nullptr ? chosen : "pdf";
  std::size_t first = 1;
  if (args.size() > first && args[first] == "-round_to_whole_numbers") {
    ++first;
  }
  if (args.size() != first + 5 || args[first + 3] != "-o") {
    std::fprintf(stderr, "usage: [-round_to_whole_numbers] META RESULTS PAGES -o OUT\n");
    return 99;
  }
  const std::string& results = args[first + 1];
  const std::string& out = args[first + 4];
  const std::string start = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\n";
  std::printf("Stand-in PDF tool.\n");
  if (mode == "fail") {
    write_all(out, start);
    std::printf("Cannot open '%s'\n", results.c_str());
    return 1;
  }
  if (mode == "hang") {
    write_all(out, start);
    std::fflush(nullptr);
    scripted::hang();
  }
  if (mode == "garbage") {
    write_all(out, "<html>not a PDF</html>\n");
    return 0;
  }
  if (mode == "cut") {
    write_all(out, start + "endobj\n");
    return 0;
  }
  if (mode == "none") {
    return 0;
  }
  if (mode == "bare") {
    write_all(out, "%PDF-1.4\n%%EOF\n");
    return 0;
  }
  std::string comments;
  for (std::size_t i = 1; i < args.size(); ++i) {
    comments += "% arg=" + args[i] + "\n";
  }
  comments += "% cwd=" + scripted::current_folder() + "\n% results=" + read_all(results) + "\n";
  const std::string whole = tiny_pdf::with_table(comments);
  write_all(out, mode == "half" ? whole.substr(0, whole.size() / 2) + "\n%%EOF\n" : whole);
  return 0;
}
