// The twips drawing of a table object: frame, caption, grid lines, titles, row numbers and the
// cells that lie wholly inside the object, in their columns' colours; title-look rows bold, file
// cells through the file drawing, numbers right-aligned as on the screen.
#include <algorithm>
#include <cstdio>
#include <string>

#include "forms/objects/table_window.h"
#include "forms/paint/twips_render.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/shared_routines.h"
#include "model/table_contents.h"
#include "model/table_props.h"

namespace plt::forms {
namespace {

constexpr COLORREF kGridGrey = 0x00808080;
// Tested as a single bit of the window flags, so other flags may be set beside it.
constexpr WORD kTableCaptioned = 2;
constexpr int kTitleFontLess = 40;  // twips between the row height and the title font's height

// Edges may coincide: a cell that ends exactly on the table's right or bottom edge still counts as
// inside.
bool inside(const RECT& cell, const RECT& table) {
  return cell.left >= table.left && cell.top >= table.top && cell.right <= table.right && cell.bottom <= table.bottom;
}

// Each coordinate is cut to a signed 16-bit number, so the arithmetic may be done in int but a
// result above 32767 wraps: 33000 becomes -32536.
RECT rectOf(int left, int top, int right, int bottom) {
  return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
              static_cast<int16_t>(bottom)};
}

// The size test keeps front() and back() off an empty string and lets the caller cut one character
// from each end. "{}" passes and yields an empty file name.
bool isFileCell(const std::string& text) { return text.size() >= 2 && text.front() == '{' && text.back() == '}'; }

// One table's layout in twips and its contents.
struct TableLayout {
  HDC dc;
  // Only a reference is held, so the view must outlive the layout.
  const TablePropsView& view;
  RECT r;             // the object
  int gridTop;        // below the caption strip
  int rowHeight;
  int numbersWidth;   // 0 when the row numbers are not shown
  int titleHeight;    // 0 when the titles are not shown
  TableContents contents;

  // Columns past the last one are 0 wide, because the grid loop in drawGraphics runs one column
  // further to close the grid.
  int columnWidth(int c) const { return c <= view.columns() ? twipsAcross(view.columnWidth(c)) : 0; }
  int firstRow() const { return std::max(1, static_cast<int>(view.firstRow())); }
  // A stored 0 counts as 1. Data columns start at 1, since width 0 of the view belongs to the row
  // numbers.
  int firstColumn() const { return std::max(1, static_cast<int>(view.firstColumn())); }

  // Visits the cells (row, column, rectangle) from the first visible ones that lie wholly inside.
  template <typename Visit>
  void cells(Visit visit) const {
    // With a height of 0 the position would never move down and every row would seem to fit.
    if (rowHeight <= 0) return;
    // Only whole rows are visited: with gridTop 300, titles and rows 240 high and the bottom at
    // 1100, rows start at 540 and 780, and the one at 1020 would end at 1260 and stops the loop.
    for (int row = firstRow(), y = gridTop + titleHeight; row <= view.rows() && y + rowHeight <= r.bottom;
         ++row, y += rowHeight) {
      // The width is added before the column number rises, so x moves by the column just visited.
      for (int c = firstColumn(), x = r.left + numbersWidth; c <= view.columns(); x += columnWidth(c), ++c) {
        RECT cell = rectOf(x, y, x + columnWidth(c), y + rowHeight);
        // Later columns lie further right, so none of them can fit either. Only this row ends.
        if (!inside(cell, r)) break;
        visit(row, c, cell);
      }
    }
  }

};

void drawGraphics(const TableLayout& t, bool captioned, int onePixelDown) {
  HDC dc = t.dc;
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // The white fill covers the whole object, so it has to come before every line and text.
  Rectangle(dc, t.r.left, t.r.top, t.r.right, t.r.bottom);
  if (captioned) {
    // The line runs one device pixel above the grid, which keeps it inside the caption strip.
    MoveTo(dc, t.r.left, t.gridTop - onePixelDown);
    LineTo(dc, t.r.right, t.gridTop - onePixelDown);
  }
  if (t.view.get(table::kGridLines) != 0 && t.rowHeight > 0) {
    HPEN grey = CreatePen(PS_INSIDEFRAME, 0, kGridGrey);
    SelectObject(dc, grey);
    // Going to columns() + 1 draws the closing line after the last column. Unlike cells(), a
    // column that fits only in part still gets its left line.
    for (int c = t.firstColumn(), x = t.r.left + t.numbersWidth; x < t.r.right && c <= t.view.columns() + 1; ++c) {
      MoveTo(dc, x, t.gridTop);
      LineTo(dc, x, t.r.bottom);
      x += t.columnWidth(c);
    }
    for (int row = t.firstRow(), y = t.gridTop + t.titleHeight; y < t.r.bottom && row <= t.view.rows() + 1; ++row) {
      MoveTo(dc, t.r.left, y);
      LineTo(dc, t.r.right, y);
      y += t.rowHeight;
    }
    // The grey pen must leave the context before it can be deleted. The black one also serves the
    // two dividing lines below, which cover the first grey lines at the same places.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(grey);
  }
  if (t.numbersWidth > 0) {
    MoveTo(dc, t.r.left + t.numbersWidth, t.gridTop);
    LineTo(dc, t.r.left + t.numbersWidth, t.r.bottom);
  }
  if (t.titleHeight > 0) {
    MoveTo(dc, t.r.left, t.gridTop + t.titleHeight);
    LineTo(dc, t.r.right, t.gridTop + t.titleHeight);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

void drawHeadings(const TableLayout& t) {
  HDC dc = t.dc;
  LOGFONT logFont{};
  GetObject(GetStockObject(ANSI_VAR_FONT), sizeof logFont, &logFont);
  // A row height of 240 twips gives a font height of 200, which leaves room above and below the
  // text.
  logFont.lfHeight = static_cast<int16_t>(t.rowHeight - kTitleFontLess);
  // A width of 0 lets GDI choose the width that suits the new height.
  logFont.lfWidth = 0;
  HFONT font = CreateFontIndirect(&logFont);
  HGDIOBJ oldFont = SelectObject(dc, font);
  int oldMode = SetBkMode(dc, OPAQUE);
  COLORREF oldColor = SetTextColor(dc, COLORINDEXTORGB(t.view.get(table::kTextColor)));
  UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (t.numbersWidth > 0 && t.rowHeight > 0) {
    // The walk matches that of cells(), so each number stands beside its row. The true row number
    // is written: a table scrolled to row 5 starts with 5.
    for (int row = t.firstRow(), y = t.gridTop + t.titleHeight; row <= t.view.rows() && y + t.rowHeight <= t.r.bottom;
         ++row, y += t.rowHeight) {
      RECT cell = rectOf(t.r.left, y, t.r.left + t.numbersWidth, y + t.rowHeight);
      char number[12];
      std::snprintf(number, sizeof number, "%d", row);
      DrawText(dc, number, -1, &cell, centred);
    }
  }
  if (t.titleHeight > 0) {
    for (int c = t.firstColumn(), x = t.r.left + t.numbersWidth; c <= t.view.columns(); x += t.columnWidth(c), ++c) {
      RECT cell = rectOf(x, t.gridTop, x + t.columnWidth(c), t.gridTop + t.titleHeight);
      if (!inside(cell, t.r)) break;
      std::string title = t.view.columnTitle(c);
      DrawText(dc, title.c_str(), static_cast<int>(title.size()), &cell, centred);
    }
  }
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  // The font is taken out of the context before it is deleted.
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

// Returns 0 when the view gives no font, otherwise a font the caller must delete. Title look
// raises weight 400 to bold; a font already bold is underlined as well, so that title rows still
// stand out.
HFONT cellFont(const TablePropsView& view, bool titleLook) {
  LOGFONT logFont{};
  if (!view.font(&logFont)) return 0;
  logFont.lfWidth = 0;
  if (titleLook) {
    if (logFont.lfWeight >= FW_BOLD) logFont.lfUnderline = 1;
    logFont.lfWeight = FW_BOLD;
  }
  return CreateFontIndirect(&logFont);
}

// The first pass draws texts and file cells. The second, with picturesOnly, visits the same cells
// but draws only file cells without the title look.
void drawCells(const TableLayout& t, bool picturesOnly) {
  HDC dc = t.dc;
  HFONT plain = cellFont(t.view, false), bold = cellFont(t.view, true);
  HGDIOBJ oldFont = SelectObject(dc, plain);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = GetTextColor(dc);
  int inX = twipsAcross(2), inY = twipsDown(2);
  t.cells([&](int row, int c, const RECT& cell) {
    char first;
    std::string text = tableCellText(t.contents, row, c, &first);
    bool titleLook = first == kTableTitleRow;
    // The row's look and this cell's own first character are tested separately, so the mark is
    // removed only where the text really starts with it.
    if (titleLook && !text.empty() && text[0] == kTableTitleRow) text.erase(0, 1);
    if (text.empty()) return;
    // Two screen pixels are kept free on every side and one more twip on the right: at 96 pixels
    // per inch a cell from 0 to 1440 gives 30 to 1409.
    RECT place = rectOf(cell.left + inX, cell.top + inY, cell.right - inX - 1, cell.bottom - inY);
    COLORREF color = COLORINDEXTORGB(t.view.columnColor(c));
    if (isFileCell(text)) {
      if (picturesOnly && titleLook) return;
      // The braces are cut off: "{LOGO.BMP}" is passed as "LOGO.BMP".
      DRAWFILEINRENDER(dc, text.substr(1, text.size() - 2).c_str(), &place, color);
      return;
    }
    if (picturesOnly) return;
    SelectObject(dc, titleLook ? bold : plain);
    SetTextColor(dc, color);
    UINT align = tableCellLooksNumeric(text) ? DT_RIGHT : DT_LEFT;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &place, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  });
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  if (plain != 0) DeleteObject(plain);
  if (bold != 0) DeleteObject(bold);
}

}  // namespace

void drawTableTwips(HDC dc, HGLOBAL record, int index, const RECT& twips) {
  TableSlot slot;
  if (!readTableSlot(record, index, &slot)) return;
  std::string name;
  {
    // The name is copied inside this block, so the form view is gone before any drawing starts.
    FormView form(record);
    DWORD address = form.object(index).name();
    if (address != 0) name = FARTEXT(address);
  }
  TablePropsView view(slot.props);
  if (!view.valid()) return;
  POINT pixel[2] = {{0, 0}, {1, 1}};
  DPtoLP(dc, pixel, 2);
  // The distance between two neighbouring device points is one pixel in twips, about 2 at 600 dots
  // per inch. The minimum of 1 covers devices finer than the mapping.
  int onePixelDown = std::max(1, pixel[1].y - pixel[0].y);
  bool captioned = (view.get(table::kWindowFlags) & kTableCaptioned) != 0;
  // Twenty twips make a point, so a stored height of 12 becomes 240.
  int rowHeight = view.get(table::kRowHeight) * 20;
  // Hidden numbers or titles get size 0, so the drawing functions need no flags of their own. The
  // values must follow the field order of TableLayout.
  TableLayout t{dc, view, twips, twips.top + (captioned ? captionStripHeight() : 0), rowHeight,
                view.get(table::kShowNumbers) != 0 ? twipsAcross(view.columnWidth(0)) : 0,
                view.get(table::kShowTitles) != 0 ? rowHeight : 0, TableContents{slot.text, slot.index}};
  const PrintTask& options = printTask();
  if (options.graphics) drawGraphics(t, captioned, onePixelDown);
  if (options.text) {
    if (captioned) {
      RECT strip = rectOf(twips.left, twips.top, twips.right, t.gridTop);
      drawCaptionText(dc, name, strip);
    }
    drawHeadings(t);
    drawCells(t, false);
  }
  // Has to follow the text pass, during which a file cell may set the flag.
  if (options.graphics && printTask().pictureMet) drawCells(t, true);
}

}  // namespace plt::forms
