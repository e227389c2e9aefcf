// Substitute OpenTaxSolver solver: reads one filled-in template, adds up each key's values
// and writes <stem>_out.txt beside the input. It computes no tax.
#include "ots_reader.hpp"
#include "ots_report.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// Reads in binary mode, so bytes and line ends arrive unchanged, and appends to content block by
// block. On a read error, content keeps what was read so far.
bool read_whole_file(const char* path, std::string& content, std::string& error) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    content.append(buffer, n);
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
  const bool failed = std::ferror(file) != 0;
  if (failed)
    error = std::strerror(errno);
  // Closed after the error text is taken, because fclose may change errno.
  std::fclose(file);
  return !failed;
}

// Replaces any earlier file of that name. An empty content writes 0 of 0 bytes and counts as
// success.
bool write_whole_file(const std::string& path, const std::string& content, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  if (!written)
    error = std::strerror(errno);
  // Buffered bytes may reach the file only on closing, so a full disk can show up here. If writing
  // had failed already, that first error text is kept.
  if (std::fclose(file) != 0 && written) {
    error = std::strerror(errno);
    return false;
  }
  return written;
}

} // namespace

// Returns 0 only when the input was read, parsed and its results written. An unreadable input
// leaves no results file, while a malformed one leaves a file with its title and the reason, and
// still returns 1.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: " << (argc > 0 ? argv[0] : "solver")
              << " <input file>\nGive the name of one filled-in form file.\n";
    return 1;
  }
  const std::string input_name = argv[1];
  std::string content;
  std::string error;
  if (!read_whole_file(input_name.c_str(), content, error)) {
    std::cerr << "Could not read input file " << input_name << ": " << error << "\n";
    return 1;
  }

  const std::string output_name = ots::results_file_name(input_name);
  const auto input = ots::read_input(content);
  if (!input) {
    // Like the real solvers, leave the reason in the results file as well.
    std::cerr << input.error() << "\n";
    // The title is read from the raw content, as a failed parse yields just the error text.
    if (!write_whole_file(output_name, ots::format_failure(ots::read_title(content), input.error()),
                          error))
      std::cerr << "Could not write results file " << output_name << ": " << error << "\n";
    return 1;
  }
  if (!write_whole_file(output_name, ots::format_results(*input), error)) {
    std::cerr << "Could not write results file " << output_name << ": " << error << "\n";
    return 1;
  }
  // Printed after the write succeeded, so the closing message is true when it appears.
  std::cout << ots::stand_in_notice << "\n"
            << input->title << "\n"
            << ots::format_summary(ots::summarize(*input)) << "Results written to " << output_name
            << "\n";
  return 0;
}
