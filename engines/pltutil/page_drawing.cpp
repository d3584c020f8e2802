// One page of a job drawn as a table: the heading, the column titles over a rule, the rows (and
// the closing line on the last page) and the footer.
#include <algorithm>
#include <string>

#include "report_job.h"
#include "win16.h"

namespace pltutil {
namespace {

// Positions are in unscaled page units, which Scaled turns into device pixels. Rows stand 19 units
// apart from 116, so the third is at 154.
constexpr int kMargin = 48, kHeadingTop = 48, kTitlesTop = 92, kRuleTop = 110, kRowsTop = 116, kRowHeight = 19;
constexpr int kCharWidth = 8, kTextHeight = 14, kHeadingHeight = 22;

struct Scaled {
  HDC dc;
  double factor;
  // Rounds to the nearest pixel: 110 units at factor 0.25 give 27.5, drawn at 28.
  int at(int units) const { return static_cast<int>(units * factor + 0.5); }
  void text(int x, int y, const std::string& shown, HFONT font) const {
    HGDIOBJ old = SelectObject(dc, font);
    TextOut(dc, at(x), at(y), shown.c_str(), static_cast<int>(shown.size()));
    SelectObject(dc, old);
  }
  // A cell's text cut to its column, right-aligned when asked.
  void cell(int left, int y, const Column& column, const std::string& value, HFONT font) const {
    // One character of the width is kept as a gap before the next column: width 10 shows at most 9
    // characters, and at least one is always allowed.
    std::string shown = value.substr(0, static_cast<size_t>(std::max(column.width - 1, 1)));
    int x = left;
    if (column.right) {
      HGDIOBJ old = SelectObject(dc, font);
      SIZE size{};
      GetTextExtentPoint(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
      SelectObject(dc, old);
      // The measured extent is in device pixels, so it is divided by the factor before text()
      // scales it again. With left 48, width 10 and a text 30 pixels wide at factor 0.5, x is 48 +
      // 72 - 60 = 60.
      x = left + (column.width - 1) * kCharWidth - static_cast<int>(size.cx / factor);
    }
    text(x, y, shown, font);
  }
};

HFONT makeFont(double factor, int height, bool bold) {
  // A negative height asks GDI for the character height without internal leading.
  return CreateFont(-static_cast<int>(height * factor + 0.5), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                    ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    VARIABLE_PITCH | FF_SWISS, "Helv");
}

}  // namespace

void drawPage(HDC dc, const Job& job, int page, double factor, const char* caption) {
  Scaled s{dc, factor};
  HFONT heading = makeFont(factor, kHeadingHeight, true), bold = makeFont(factor, kTextHeight, true),
        plain = makeFont(factor, kTextHeight, false);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, RGB(0, 0, 0));
  s.text(kMargin, kHeadingTop, job.title, heading);
  const auto& columns = job.description.columns;
  std::vector<int> lefts;
  // Each column starts where the widths before it end: widths 10 and 5 start at 48 and 128.
  for (int x = kMargin; const Column& column : columns) {
    lefts.push_back(x);
    x += column.width * kCharWidth;
  }
  // Only a column's left edge is tested, so the last one drawn may run past the margin.
  for (size_t c = 0; c < columns.size() && lefts[c] < kPageWidth - kMargin; ++c) {
    s.cell(lefts[c], kTitlesTop, columns[c], columns[c].title, bold);
  }
  // At factor 0.25 one unit rounds to 0 pixels, so the width is held at 1.
  HPEN pen = CreatePen(PS_SOLID, std::max(1, s.at(1)), RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveTo(dc, s.at(kMargin), s.at(kRuleTop));
  LineTo(dc, s.at(kPageWidth - kMargin), s.at(kRuleTop));
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  size_t perPage = static_cast<size_t>(job.description.rowsPerPage);
  size_t first = static_cast<size_t>(page - 1) * perPage;
  // The closing line counts as one more line, with index rows.size(). After 46 rows at 46 per page
  // it falls on page 2.
  size_t lineCount = job.rows.size() + (job.total.empty() ? 0 : 1);
  for (size_t line = first; line < std::min(first + perPage, lineCount); ++line) {
    int y = kRowsTop + static_cast<int>(line - first) * kRowHeight;
    if (line == job.rows.size()) {
      s.text(kMargin, y, job.total, bold);
      continue;
    }
    const auto& row = job.rows[line];
    // A row with too few cells leaves its last columns blank; cells beyond the described columns
    // are not drawn.
    for (size_t c = 0; c < columns.size() && c < row.size() && lefts[c] < kPageWidth - kMargin; ++c) {
      s.cell(lefts[c], y, columns[c], row[c], plain);
    }
  }
  s.text(kMargin, kPageHeight - kMargin - kTextHeight, pageFooter(caption, page, job.pages), plain);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  DeleteObject(heading);
  DeleteObject(bold);
  DeleteObject(plain);
}

std::string pageFooter(const char* caption, int page, int pages) {
  std::string label = caption != nullptr ? caption : "";
  const std::string captionNumber = "Page" + std::to_string(page);
  // PUPRINTFROMCURRENT ends its captions with the page number, which would otherwise show twice:
  // "Sales Page3" of 5 pages becomes "Sales Page 3 of 5".
  if (label.ends_with(captionNumber)) label.erase(label.size() - captionNumber.size());
  while (!label.empty() && label.back() == ' ') label.pop_back();
  std::string pageOf = "Page " + std::to_string(page) + " of " + std::to_string(pages);
  return label.empty() ? pageOf : label + " " + pageOf;
}

}  // namespace pltutil
