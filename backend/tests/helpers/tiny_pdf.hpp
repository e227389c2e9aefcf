#pragma once

// Small PDFs of one blank page, built with their offsets right, for the stand-in PDF tool and the
// tests of the PDF check.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tiny_pdf {

// The catalog, the page tree and its one page, as objects 1 to 3.
inline const std::vector<std::string> page_objects = {
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
};

// The header, the lines `comments` and the objects, numbered from 1; each object's offset goes
// to `offsets`.
inline std::string body(std::string_view comments, const std::vector<std::string>& objects,
                        std::vector<std::size_t>& offsets) {
  std::string out = "%PDF-1.4\n" + std::string(comments);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  return out;
}

// A whole PDF with a classic cross-reference table and the trailer dictionary `trailer`.
inline std::string with_table(std::string_view comments = "",
                              const std::vector<std::string>& objects = page_objects,
                              std::string_view trailer = "/Root 1 0 R") {
  std::vector<std::size_t> offsets;
  std::string out = body(comments, objects, offsets);
  const std::size_t table = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    out += entry;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " " + std::string(trailer) +
         " >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
  return out;
}

// A whole PDF whose cross-reference stream (uncompressed, as object 4) holds `stream_keys`.
inline std::string with_stream(std::string_view stream_keys = "/Type /XRef /Root 1 0 R") {
  std::vector<std::size_t> offsets;
  std::string out = body("", page_objects, offsets);
  const std::size_t stream_object = out.size();
  offsets.push_back(stream_object);
  // Entries of /W [1 4 2]: a type byte, a four-byte offset and a two-byte generation.
  std::string entries = std::string("\0\0\0\0\0\xFF\xFF", 7);
  for (const std::size_t offset : offsets) {
    entries += '\1';
    for (int shift = 24; shift >= 0; shift -= 8) {
      entries += static_cast<char>((offset >> shift) & 0xFF);
    }
    entries += std::string(2, '\0');
  }
  out += "4 0 obj\n<< " + std::string(stream_keys) + " /Size 5 /W [1 4 2] /Length " +
         std::to_string(entries.size()) + " >>\nstream\n" + entries + "\nendstream\nendobj\n";
  out += "startxref\n" + std::to_string(stream_object) + "\n%%EOF\n";
  return out;
}

} // namespace tiny_pdf
