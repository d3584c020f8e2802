// One page of a report in one printer band: header, titles, data rows, totals blocks with their
// labels, rules, frame and footer; and the placeholders of headers, footers and labels.
#include <cstdio>
#include <cstring>

#include "print/print_api.h"
#include "run/report_run.h"

namespace report {
namespace {

// Draws one printed page into the current band, working on the run state behind r. REPORTDRAWPAGE
// sets r.y to the top margin, and header, titles, rows and footer then move it down the page as
// they draw. dataRow and totalsRow return 0 once their row is done and 1 when the page has to end,
// leaving r.state at the place where the next page resumes. printReport puts r.state back before
// each band, so the same page is drawn again for every band and must come out the same.
ReportRun& r = currentRun();

// An index outside the list falls back to font 0, and an empty list to a static blank entry, so
// the returned reference can always be read.
const RunFont& runFontAt(int16_t index) {
  static const RunFont none;
  if (r.fonts.empty()) return none;
  return r.fonts[index >= 0 && static_cast<size_t>(index) < r.fonts.size() ? index : 0];
}

// r.selected remembers the font last put into the DC and saves repeated SelectObject calls.
// printReport clears it before each band, which forces the first call to select again.
void select(int16_t index) {
  HFONT font = runFontAt(index).font;
  if (font != r.selected) {
    SelectObject(r.dc, font);
    r.selected = font;
  }
}

// GetTextExtent packs the width into the low word and the height into the high word.
int textWidth(const char* text, int length) { return static_cast<int16_t>(LOWORD(GetTextExtent(r.dc, text, length))); }

// Drops characters from the end while the text is wider than room; answers the kept length.
int fit(const char* text, int length, int room) {
  while (length > 0 && textWidth(text, length) > room) --length;
  // With zero or negative room this ends at 0, and draw then puts out nothing.
  return length;
}

// y is the baseline, not the top of the text, because printReport sets TA_BASELINE on the DC.
void draw(int x, int baseline, const char* text, int length) {
  if (length > 0) TextOut(r.dc, x, baseline, text, length);
}

int stripWidth() {
  int w = 0;
  for (int c = r.stripFirst; c <= r.stripLast; ++c) w += r.columnWidth[c];
  return w;
}

// The bar grows downward from y. Without pattern rectangles a plain pen line is drawn and
// thickness has no effect.
void drawHorizontal(int x, int y, int width, int thickness) {
  if (r.patternRects) {
    PatBlt(r.dc, x, y, width, thickness, BLACKNESS);
  } else {
    MoveTo(r.dc, x, y);
    LineTo(r.dc, x + width, y);
  }
}

void vertical(int x, int y, int bottom, int thickness) {
  if (r.patternRects) {
    PatBlt(r.dc, x, y, thickness, bottom - y, BLACKNESS);
  } else {
    MoveTo(r.dc, x, y);
    LineTo(r.dc, x, bottom);
  }
}

// Draws only between neighbouring columns, so a strip of one column gets none; the outer edges
// come from frame.
void innerVerticals(int top, int bottom, int thickness) {
  int x = r.left;
  for (int c = r.stripFirst; c < r.stripLast; ++c) {
    x += r.columnWidth[c];
    vertical(x, top, bottom, thickness);
  }
}

// Draws the stretch of column rules from r.rulesTop down to bottom. Totals blocks interrupt these
// rules, so totalsRow and dataRow move r.rulesTop whenever a block begins or ends.
void bodyVerticals(int bottom) {
  if (!r.firstRow) innerVerticals(r.rulesTop + 1, bottom, 1);
}

// Nothing is drawn before the first row of the page, where the rule under the titles already does
// the job.
void horizontalRule(int y) {
  if (!r.firstRow) drawHorizontal(r.left + 1, y, stripWidth(), 1);
}

// The right bar stands just outside the columns at left + w. The bottom bar therefore starts 3
// further right and ends at left + w + 3, under the right bar.
void frame(int bottom) {
  int w = stripWidth();
  drawHorizontal(r.left, r.tableTop, w, 3);
  vertical(r.left + w, r.tableTop, bottom, 3);
  drawHorizontal(r.left + 3, bottom, w, 3);
  vertical(r.left, r.tableTop + 3, bottom, 3);
}

// The header takes one line to reach its baseline and another after its text: with top 100 and a
// line height of 40, r.y goes to 140 and then 180. An empty header stops at 140. The footer
// ignores r.y and counts from r.bodyBottom, where printerSetUp has kept two footer lines free.
void headFoot(bool header) {
  const ReportContext& c = r.model.context;
  const RunFont& f = runFontAt(header ? c.headerFont : c.footerFont);
  if (header) r.y += f.lineHeight;
  else r.y = r.bodyBottom + 2 * f.lineHeight;
  const std::string& text = header ? c.header : c.footer;
  if (text.empty()) return;
  select(header ? c.headerFont : c.footerFont);
  std::string expanded = REPORTEXPANDTEXT(text);
  // Fitting comes after the placeholders are expanded, since they change the length of the text.
  int length = fit(expanded.c_str(), static_cast<int>(expanded.size()), r.right - r.left);
  int width = textWidth(expanded.c_str(), length);
  uint8_t align = header ? c.headerAlign : c.footerAlign;
  int x = align == 0 ? r.left : align == 1 ? r.right - width : r.left + (r.right - r.left - width) / 2;
  draw(x, r.y - f.descent, expanded.c_str(), length);
  r.y += f.lineHeight;
}

// Expects r.tableTop to be set to the current r.y. The extra 3 leaves room for the top bar, and
// the bars are drawn last because the height of the title line is known only then.
void drawTitles() {
  const ReportContext& c = r.model.context;
  const RunFont& f = runFontAt(c.titleFont);
  r.y += f.lineHeight + 3;
  select(c.titleFont);
  int x = r.left;
  for (int i = r.stripFirst; i <= r.stripLast; ++i) {
    const ReportColumn& column = r.model.columns[i];
    int width = r.columnWidth[i], inset = r.columnInset[i];
    int length = fit(column.title, static_cast<int>(std::strlen(column.title)), width - 2 * inset);
    int tw = textWidth(column.title, length);
    // Here 2 centres, 0 aligns left and any other value aligns right.
    int left = c.titleAlign == 2 ? x + (width - tw) / 2 : c.titleAlign != 0 ? x + width - inset - tw : x + inset;
    draw(left, r.y - f.descent, column.title, length);
    x += width;
  }
  r.y += 3;
  drawHorizontal(r.left, r.tableTop, stripWidth(), 3);
  drawHorizontal(r.left, r.y, stripWidth(), 3);
  innerVerticals(r.tableTop + 3, r.y, 3);
  // The body's column rules start from the bar under the titles.
  r.rulesTop = r.y;
  r.y += 3;
}

// A grouped column shows its value only in the first row of its group: dataRow marks all levels as
// printed, and totalsRow clears the marks of the groups that end. Level 0 and levels without a
// mark always show.
bool levelShown(const ReportColumn& column) {
  return column.level == 0 || static_cast<size_t>(column.level) >= r.levelPrinted.size() || !r.levelPrinted[column.level];
}

// Starts again at the head of the break list, or at -1 for both fields when the report has no
// breaks.
void resetBreak() {
  r.state.breakColumn = r.model.head;
  r.state.breakCompute = r.model.head >= 0 ? r.model.columns[r.model.head].firstCompute : int16_t(-1);
}

// The list runs from the highest level down, the same order in which ReportRows::build emits
// totals rows, so each totals row meets its own break column.
void nextBreak() {
  int16_t next = r.state.breakColumn >= 0 ? r.model.columns[r.state.breakColumn].next : int16_t(-1);
  r.state.breakColumn = next;
  r.state.breakCompute = next >= 0 ? r.model.columns[next].firstCompute : int16_t(-1);
}

int dataRow(const char* row) {
  int height = r.plainLineHeight;
  // The height is taken over all columns of the report, not just this strip, so that every strip
  // of a page breaks at the same row.
  for (int i = 1; i <= r.model.context.columnCount; ++i) {
    const ReportColumn& column = r.model.columns[i];
    if (levelShown(column)) height = std::max<int>(height, runFontAt(column.font).lineHeight);
  }
  // The first row of a page prints even when it is taller than the body, so that such a row
  // cannot make every later page empty.
  if (!r.firstRow && r.y + height + (r.state.blockOpen ? 6 : 0) > r.bodyBottom) return 1;
  // The next totals row after a data row begins with the highest level again.
  resetBreak();
  // Closes a totals block with a rule and 3 units on either side, the 6 counted in the fit test
  // above. The column rules resume below it.
  if (r.state.blockOpen) {
    r.y += 3;
    horizontalRule(r.y);
    r.rulesTop = r.y;
    r.y += 3;
    r.state.blockOpen = false;
  }
  r.y += height;
  int x = r.left;
  char cell[512];
  for (int i = r.stripFirst; i <= r.stripLast; ++i) {
    const ReportColumn& column = r.model.columns[i];
    int width = r.columnWidth[i], inset = r.columnInset[i];
    if (levelShown(column)) {
      select(column.font);
      // Column numbers count from 1, readCell from 0.
      int length = readCell(column.number - 1, row, cell, sizeof(cell));
      length = fit(cell, length, width - 2 * inset);
      int tw = textWidth(cell, length);
      int left = column.align == 0 ? x + inset : column.align == 1 ? x + width - inset - tw : x + (width - tw) / 2;
      // Using the largest inset of all columns instead of the font's own descent puts cells in
      // different fonts on one baseline.
      draw(left, r.y - r.maxInset, cell, length);
    }
    x += width;
  }
  for (size_t level = 1; level < r.levelPrinted.size(); ++level) r.levelPrinted[level] = 1;
  // The row number moves on only after drawing; a row that did not fit is read again as the first
  // of the next page.
  ++r.state.row;
  return 0;
}

// The strip index of data column n (1-based), or 0 when it is not in the strip.
int stripIndexOf(int16_t number) {
  for (int i = r.stripFirst; i <= r.stripLast; ++i)
    if (r.model.columns[i].number == number) return i;
  // 0 can mean "not here" because model column 0 is the blank one made by ReportModel::init and is
  // not part of a strip.
  return 0;
}

int columnLeft(int index) {
  int x = r.left;
  for (int i = r.stripFirst; i < index; ++i) x += r.columnWidth[i];
  return x;
}

// Must add up lines as drawBlock draws them. Measuring stops at a page break, since the rest goes
// on the next page. Fonts of height 40 and 50, two line breaks and a font of 40 give 50 +
// plainLineHeight + 40.
int blockHeight(const ReportColumn& column) {
  int sum = 0, line = 0;
  for (int i = 0; i < column.computeCount; ++i) {
    const ReportCompute& op = r.model.computes[column.firstCompute + i];
    if (op.operation == kOpBreakPage) break;
    if (op.operation == kOpBreakLine) {
      sum += line ? line : r.plainLineHeight;
      line = 0;
    } else {
      line = std::max<int>(line, runFontAt(op.font).lineHeight);
    }
  }
  return sum + line;
}

// Places a label by the value in its column (if any), taking room from neighbouring columns.
void drawLabel(const ReportCompute& op, int index, int baseline) {
  select(op.font);
  std::string label = REPORTEXPANDTEXT(op.label);
  int length = static_cast<int>(label.size());
  int tw = textWidth(label.c_str(), length);
  int gap = textWidth("x", 1);
  const ColumnWork& w = r.work[index];
  int cl = columnLeft(index), width = r.columnWidth[index], inset = r.columnInset[index], cr = cl + width;
  uint8_t align = w.hasValue ? w.align : op.align;
  // Without a value the label has the inside of its column. Beside a right-aligned value it gets
  // the space to the left, otherwise the space to the right. With cl 100, inset 10, gap 12 and a
  // right-aligned value starting at 240, room is 240 - 100 - 10 - 12 = 118.
  int room = !w.hasValue ? width - 2 * inset : align == 1 ? w.left - cl - inset - gap : cr - w.right - inset - gap;
  if (tw <= room) {
    int x;
    if (!w.hasValue) x = align == 0 ? cl + inset : align == 1 ? cr - inset - tw : cl + (width - tw) / 2;
    else x = align == 1 ? w.left - gap - tw : w.right + gap;
    draw(x, baseline, label.c_str(), length);
    return;
  }
  // A left-aligned label that is too wide grows to the right over empty columns until it fits or
  // meets a value. With start 110, room 180 and a label 300 wide, an empty column of 100 moves
  // limit from 290 to 390; a value at 420 with gap 12 then ends it at 408, and the label is cut to
  // 298.
  if (align == 0) {
    int start = w.hasValue ? w.right + gap : cl + inset;
    int limit = start + room;
    for (int i = index + 1; i <= r.stripLast && limit - start < tw; ++i) {
      const ColumnWork& n = r.work[i];
      if (n.hasValue) {
        // The maximum keeps the label from losing room it already had when the neighbour's value
        // starts right at the column edge.
        limit = std::max(limit, n.left - gap);
        break;
      }
      limit += r.columnWidth[i];
    }
    draw(start, baseline, label.c_str(), fit(label.c_str(), length, limit - start));
    return;
  }
  // The mirror case: the right end stays fixed and the limit moves left over empty columns.
  int end = w.hasValue ? w.left - gap : cr - inset;
  int limit = end - room;
  for (int i = index - 1; i >= r.stripFirst && end - limit < tw; --i) {
    const ColumnWork& n = r.work[i];
    if (n.hasValue) {
      limit = std::min(limit, n.right + gap);
      break;
    }
    limit -= r.columnWidth[i];
  }
  // The kept text is measured again so that it still ends exactly at end after being cut.
  int kept = fit(label.c_str(), length, end - limit);
  draw(end - textWidth(label.c_str(), kept), baseline, label.c_str(), kept);
}

// REPORTDRAWBLOCK: the computes of the break column from the break position.
int drawBlock(const char* totals) {
  const ReportColumn& column = r.model.columns[r.state.breakColumn];
  int end = column.firstCompute + column.computeCount;
  char cell[512];
  // Each turn handles one printed line: the computes from k up to the next line break, page break
  // or the end of the column's list.
  for (int k = r.state.breakCompute; k < end;) {
    int lineEnd = k, height = 0, descent = 0;
    while (lineEnd < end && r.model.computes[lineEnd].operation != kOpBreakLine &&
           r.model.computes[lineEnd].operation != kOpBreakPage) {
      const RunFont& f = runFontAt(r.model.computes[lineEnd].font);
      if (f.lineHeight > height) {
        height = f.lineHeight;
        descent = f.descent;
      }
      ++lineEnd;
    }
    if (height) {
      r.y += height;
      // Cleared for each line, so that labels are placed only by values on their own line.
      for (ColumnWork& w : r.work) w = ColumnWork{};
      // Values go first and labels second, because drawLabel needs to know where the values stand
      // even if the label comes earlier in the list.
      for (int pass = 0; pass < 2; ++pass) {
        for (int i = k; i < lineEnd; ++i) {
          const ReportCompute& op = r.model.computes[i];
          int index = stripIndexOf(op.column);
          if (!index || (op.operation == kOpLabel) != (pass == 1)) continue;
          if (pass == 1) {
            drawLabel(op, index, r.y - descent);
            continue;
          }
          int length = readCell(op.column - 1, totals, cell, sizeof(cell));
          // An empty value leaves hasValue unset, and a label may then use the whole column.
          if (!length) continue;
          select(op.font);
          int tw = textWidth(cell, length);
          int cl = columnLeft(index), width = r.columnWidth[index], inset = r.columnInset[index];
          int x, span;
          if (op.align == 1) { x = cl + width - tw - inset; span = cl + width - tw; }
          else if (op.align == 0) { x = cl + inset; span = cl; }
          else { x = span = cl + (width - tw) / 2; }
          draw(x, r.y - descent, cell, length);
          // The recorded span is clipped to the column, so a value wider than its column does not
          // take room from labels in the neighbouring ones.
          r.work[index] = ColumnWork{static_cast<int16_t>(std::max(span, cl)),
                                     static_cast<int16_t>(std::min(cl + width, span + tw)), op.align, true};
        }
      }
    }
    if (lineEnd < end && r.model.computes[lineEnd].operation == kOpBreakLine) {
      // A line without computes still takes up a plain line.
      if (!height) r.y += r.plainLineHeight;
    } else if (lineEnd < end) {
      // The next page resumes with the compute after the page break. If the break was the last
      // compute, the totals row is finished and both row and break column move on now; the page
      // ends either way.
      r.state.breakCompute = static_cast<int16_t>(lineEnd + 1);
      if (lineEnd + 1 >= end) {
        ++r.state.row;
        nextBreak();
      }
      return 1;
    }
    k = lineEnd + 1;
  }
  ++r.state.row;
  nextBreak();
  return 0;
}

// REPORTDRAWTOTALS.
int totalsRow(const char* row, const char* totals) {
  // Without a break column there are no totals to draw, as when the data itself starts a row with
  // the marker, so the row prints like any other.
  if (r.state.breakColumn < 0) return dataRow(row);
  const ReportColumn& column = r.model.columns[r.state.breakColumn];
  size_t from = r.state.breakColumn == 0 ? 1 : static_cast<size_t>(std::max<int16_t>(column.level, 1));
  // The ending group and all those of higher level show their values again in the next data row. A
  // break at level 2 of 3 clears levels 2 and 3, while level 1 stays hidden.
  for (size_t level = from; level < r.levelPrinted.size(); ++level) r.levelPrinted[level] = 0;
  // build emits a row for a level even if it has no computes; it is passed over here to keep rows
  // and break columns in step.
  if (column.computeCount == 0) {
    nextBreak();
    ++r.state.row;
    return 0;
  }
  int height = blockHeight(column);
  if (!r.firstRow && r.y + height + (r.state.blockOpen ? 0 : 6) > r.bodyBottom) return 1;
  // Totals rows that follow each other share one open block, so only the first draws rules and
  // spacing.
  if (r.state.blockOpen) return drawBlock(totals);
  r.y += 3;
  bodyVerticals(r.y);
  int blockTop = r.y;
  int result = drawBlock(totals);
  if (result == 0) {
    horizontalRule(blockTop);
    r.rulesTop = blockTop;
    r.y += 3;
  }
  // Kept in r.state, so the block stays open across a page change until dataRow closes it.
  r.state.blockOpen = true;
  return result;
}

}  // namespace

// Answers 1 when the page is full, 2 when the rows have run out and 0 after a cancel. printReport
// starts no further page after 2. The abort procedure runs before and after the drawing so that a
// cancel is noticed.
int REPORTDRAWPAGE() {
  RP_ABORTPROC(r.dc, 0);
  r.y = r.top;
  headFoot(true);
  r.tableTop = r.y;
  drawTitles();
  r.firstRow = true;
  int result = 0;
  while (!r.aborted && result == 0) {
    const char* row = r.rows.rowAt(r.state.row);
    // rowAt answers an empty string past the last row, which is how the end shows.
    if (row[0] == 0) {
      result = 2;
      break;
    }
    if (row[0] == '\x03') {
      result = totalsRow(row, row + 1);
    } else {
      r.lastDataRow = r.state.row;
      result = dataRow(row);
    }
    // Stays true until one row is complete, which lets an oversized first row through the fit
    // tests.
    if (result == 0) r.firstRow = false;
  }
  RP_ABORTPROC(r.dc, 0);
  r.y += 3;
  // With an open block the column rules were already drawn down to its top by totalsRow.
  if (!r.state.blockOpen) bodyVerticals(r.y);
  frame(r.y);
  headFoot(false);
  return result;
}

// A letter after & counts in either case: "- &p -" on page 3 becomes "- 3 -". An & at the end or
// before an unknown character stays in the text, and that character is then handled on its own.
std::string REPORTEXPANDTEXT(const std::string& text) {
  const ReportSettings& s = reportSettings();
  PLTDATETIME now{};
  PltGetLocalDateTime(&now);
  std::string out;
  char piece[64];
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    char n = i + 1 < text.size() ? text[i + 1] : 0;
    if (c != '&' || n == 0) {
      out += c;
      continue;
    }
    unsigned yy = now.year % 100;
    if (n == 'D' || n == 'd') {
      unsigned a = now.month, b = now.day, e = yy;
      // With '/' as separator, 5 March 2024 prints as 03/05/24 for order 0, 05/03/24 for 1 and
      // 24/03/05 for 2.
      if (s.dateOrder == 1) { a = now.day; b = now.month; }
      if (s.dateOrder == 2) { a = yy; b = now.month; e = now.day; }
      std::snprintf(piece, sizeof(piece), "%02u%c%02u%c%02u", a, s.dateSeparator, b, s.dateSeparator, e);
    } else if (n == 'T' || n == 't') {
      if (s.timeStyle == 1) {
        std::snprintf(piece, sizeof(piece), "%02u%c%02u", static_cast<unsigned>(now.hour), s.timeSeparator,
                      static_cast<unsigned>(now.minute));
      } else {
        // Hours 0 and 12 both print as 12, and 13 prints as 1.
        unsigned h = now.hour % 12 == 0 ? 12 : now.hour % 12;
        std::snprintf(piece, sizeof(piece), "%u%c%02u %s", h, s.timeSeparator, static_cast<unsigned>(now.minute),
                      now.hour >= 12 ? s.afternoon : s.morning);
      }
    } else if (n == 'P' || n == 'p') {
      std::snprintf(piece, sizeof(piece), "%u", static_cast<unsigned>(r.page));
    } else if (n >= '1' && n <= '9') {
      piece[0] = 0;
      // SIZE_MAX means that no data row has been reached yet. &1 reads cell 0 of the last one,
      // limited to 50 bytes to stay within piece.
      if (r.lastDataRow != SIZE_MAX) readCell(n - '1', r.rows.rowAt(r.lastDataRow), piece, 50);
      if (!piece[0]) std::strcpy(piece, " ");
    } else {
      out += c;
      continue;
    }
    out += piece;
    ++i;
  }
  return out;
}

}  // namespace report
