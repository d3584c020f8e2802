// Printed PDF files read back through poppler's tools: page count (pdfinfo), text (pdftotext)
// and pages rendered in grey (pdftoppm), for the tests of everything that prints.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace pdf_testing {

// The standard output of a shell command.
inline std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

inline bool havePoppler() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

// The text of pages first..last (0: to the end) in physical layout, without blanks (the extractor
// spreads the glyphs of small print with blanks).
inline std::string pdfText(const std::string& file, int first = 1, int last = 0) {
  std::string range = " -f " + std::to_string(first) + (last ? " -l " + std::to_string(last) : "");
  std::string text = Run("pdftotext -layout" + range + " '" + file + "' - 2>/dev/null");
  std::erase(text, ' ');
  return text;
}

// Page `page` rendered in grey at dpi by pdftoppm: width, height and one byte per pixel.
struct GreyPage {
  int width = 0, height = 0;
  std::string pixels;
  bool Dark(int x, int y) const { return static_cast<unsigned char>(pixels[static_cast<size_t>(y) * width + x]) < 128; }
};
inline GreyPage renderPage(const std::string& file, int page, int dpi) {
  std::string pgm = Run("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                        std::to_string(page) + " '" + file + "' 2>/dev/null");
  GreyPage out;
  int maxValue = 0, consumed = 0;
  if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &out.width, &out.height, &maxValue, &consumed) != 3) return {};
  size_t start = static_cast<size_t>(consumed) + 1;
  if (pgm.size() < start + static_cast<size_t>(out.width) * out.height) return {};
  out.pixels = pgm.substr(start, static_cast<size_t>(out.width) * out.height);
  return out;
}

inline int pdfPages(const std::string& file) {
  std::string info = Run("pdfinfo '" + file + "' 2>/dev/null");
  size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// The size of page `page` (from 1) in points, rounded, as pdfinfo reads it ("Page    2 size:
// 612 x 792 pts"); 0 x 0 when the file has no such page.
inline std::pair<int, int> pdfPageSize(const std::string& file, int page = 1) {
  std::string p = std::to_string(page);
  std::string info = Run("pdfinfo -f " + p + " -l " + p + " '" + file + "' 2>/dev/null");
  for (size_t at = 0; at < info.size();) {
    size_t end = info.find('\n', at);
    std::string line = info.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? info.size() : end + 1;
    int number = 0;
    double width = 0, height = 0;
    if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &number, &width, &height) == 3 && number == page)
      return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
  }
  return {0, 0};
}

}  // namespace pdf_testing
