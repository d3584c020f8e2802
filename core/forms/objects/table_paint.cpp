// Painting of the table window: grid lines, the row-number and title frames, row numbers, titles,
// the cells with their colours, title-look rows, file cells and numeric alignment, and the
// selection marks (see table_window.h).
#include <algorithm>
#include <cstring>
#include <string>

#include "forms/objects/table_window.h"
#include "kernel/locked_block.h"
#include "model/content_files.h"
#include "model/form_record.h"
#include "model/shared_routines.h"
#include "model/table_cells.h"
#include "model/table_contents.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::forms {
namespace {

// Paints the table in layers on one device context. TABLEPAINT gathers the contents, the view and
// the geometry into a Painter, then draws the grid lines, the frames over them, the row numbers
// and titles in a bold font, and the cells in the table's own font. The marks of the current cell
// are inverted over the finished drawing. The cell pass also writes the last row and column it
// reached into the table's properties.
constexpr int kDisplaySize = 259;
// Longer text is cut. The 259 bytes of the buffer hold these 255 characters, a colour prefix of
// three and the terminator.
constexpr int kShownLength = 255;

// What one painting remembers: the row last drawn, whether it has the title look, its line.
struct PaintRow {
  // No row has this number, so the first cell drawn counts as a new row.
  int row = -1;
  bool titleLook = false;
};

void fillSolid(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// LineTo leaves out the end point: a line from 0 to 10 covers pixels 0 to 9.
void line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

// The ANSI variable font made bold (or underlined when it is bold already); `height` 0 keeps its own.
HFONT boldStockFont(int height) {
  LOGFONT font{};
  GetObject(GetStockObject(ANSI_VAR_FONT), sizeof font, &font);
  if (font.lfWeight >= FW_BOLD) font.lfUnderline = 1;
  font.lfWeight = FW_BOLD;
  if (height != 0) font.lfHeight = height;
  font.lfWidth = 0;
  // The caller owns the font and deletes it after selecting it out of the device context.
  return CreateFontIndirect(&font);
}

// '7' gives 7, and 'a' is raised to 'A', 65 - 55 = 10.
int hexValue(char c) {
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return c >= '0' && c <= '9' ? c - '0' : c - 55;
}

void drawCell(HDC dc, PaintRow* last, int row, int column, RECT cell, const char* lineText, COLORREF color) {
  if (row != last->row) {
    last->row = row;
    // The line's first character decides the look for the whole row; the row's other cells reuse
    // the answer.
    last->titleLook = lineText[0] == kTableTitleRow;
  }
  // Leaves out the last pixel on the right and at the bottom, where the grid lines run.
  RECT inner = tableRect(cell.left, cell.top, cell.right - 1, cell.bottom - 1);
  if (last->titleLook) fillSolid(dc, inner, GetSysColor(COLOR_BTNFACE));
  RECT text = cell;
  text.left += 2;
  text.right -= 2;
  char buffer[kDisplaySize];
  // Columns count from 0 here. An empty cell of a title row leaves after its background is filled,
  // so the band has no gaps.
  if (TABLEDISPLAYTEXT(column - 1, lineText, buffer, sizeof buffer) == 0) return;
  std::string shown = buffer;
  HFONT titleFont = 0;
  HGDIOBJ previousFont = 0;
  if (last->titleLook) {
    // Taken off before the colour prefix is looked for, since both are expected at the first
    // position.
    if (!shown.empty() && shown[0] == kTableTitleRow) shown.erase(0, 1);
    titleFont = boldStockFont(0);
    if (titleFont != 0) previousFont = SelectObject(dc, titleFont);
  }
  // After the prefix character, "4FTotal" means text colour 4, background 15 and the text "Total".
  // The size test makes sure both digits exist.
  if (shown.size() > 2 && shown[0] == kTableColorPrefix) {
    color = COLORINDEXTORGB(hexValue(shown[1]));
    fillSolid(dc, inner, COLORINDEXTORGB(hexValue(shown[2])));
    shown.erase(0, 3);
  }
  if (shown.size() > kShownLength) shown.resize(kShownLength);
  // "{logo.bmp}" draws the file logo.bmp instead of text.
  if (shown.size() >= 2 && shown.front() == '{' && shown.back() == '}') {
    DRAWFILEINRECT(dc, shown.substr(1, shown.size() - 2).c_str(), &text, color);
  } else {
    SetTextColor(dc, color);
    UINT align = tableCellLooksNumeric(shown) ? DT_RIGHT : DT_LEFT;
    DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &text, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (titleFont != 0) {
    // A font must not be deleted while it is selected, so the previous one goes back first.
    SelectObject(dc, previousFont);
    DeleteObject(titleFont);
  }
}

bool meets(const RECT& a, const RECT& b) {
  RECT out;
  return IntersectRect(&out, &a, &b) != 0;
}

struct Painter {
  HWND window;
  HDC dc;
  RECT area;  // the paint rectangle, 1 pixel larger on every side
  const TablePropsView& view;
  TableGeometry g;
  // Whether the marks of the current cell and title are shown; the mark on the row number does not
  // depend on it.
  bool focusMarks;

  void grid() const {
    HBRUSH gray = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    auto vertical = [&](int x) {
      // A grid that starts at 0 asks for a line at -1, which is dropped here.
      if (x < 0 || x >= g.client.right) return;
      RECT r = tableRect(x, 0, x + 1, g.client.bottom);
      FillRect(dc, &r, gray);
    };
    auto horizontal = [&](int y) {
      if (y < 0 || y >= g.client.bottom) return;
      RECT r = tableRect(0, y, g.client.right, y + 1);
      FillRect(dc, &r, gray);
    };
    vertical(g.x0 - 1);
    int x = g.x0;
    for (int c = view.firstColumn(); c <= view.columns() && x < g.client.right; ++c) {
      // Each line is the last pixel of its column: with x0 40 and widths 60 and 80 they fall at 99
      // and 179.
      x += view.columnWidth(c);
      vertical(x - 1);
    }
    horizontal(g.y0 - 1);
    int y = g.y0;
    for (int r = view.firstRow(); r <= view.rows() && y < g.client.bottom && g.rowHeight > 0; ++r) {
      y += g.rowHeight;
      horizontal(y - 1);
    }
  }

  void frames() const {
    HPEN white = static_cast<HPEN>(GetStockObject(WHITE_PEN));
    HPEN black = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    HGDIOBJ previous = SelectObject(dc, white);
    if (view.get(table::kShowNumbers) != 0) {
      int w = view.columnWidth(0);
      // Covers the grid lines already drawn here; the white left edge and black right edge make
      // the frame look raised.
      fillSolid(dc, tableRect(0, 0, w, g.client.bottom), GetSysColor(COLOR_BTNFACE));
      line(dc, 0, 0, 0, g.client.bottom - 1);
      SelectObject(dc, black);
      line(dc, w - 1, 0, w - 1, g.client.bottom);
      SelectObject(dc, white);
    }
    if (view.get(table::kShowTitles) != 0) {
      fillSolid(dc, tableRect(g.x0, 0, g.client.right, g.rowHeight), GetSysColor(COLOR_BTNFACE));
      line(dc, 0, 0, g.client.right - 1, 0);
      SelectObject(dc, black);
      line(dc, 0, g.rowHeight - 1, g.client.right, g.rowHeight - 1);
    }
    SelectObject(dc, previous);
  }

  void rowNumbers() const {
    if (view.get(table::kShowNumbers) == 0) return;
    int w = view.columnWidth(0);
    HPEN white = static_cast<HPEN>(GetStockObject(WHITE_PEN));
    RECT cell;
    for (int r = view.firstRow(); tableCellRect(window, view, g, r, 0, &cell); ++r) {
      if (!meets(cell, area)) continue;
      std::string number = std::to_string(r);
      DrawText(dc, number.c_str(), static_cast<int>(number.size()), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // Drawn with the context's own pen, which frames put back; only the upper edge is white.
      line(dc, 0, cell.bottom - 1, w, cell.bottom - 1);
      HGDIOBJ previous = SelectObject(dc, white);
      line(dc, 0, cell.top, w - 2, cell.top);
      SelectObject(dc, previous);
      if (r == view.currentRow() && view.currentColumn() > 0) {
        RECT mark = tableRect(cell.left, cell.top, cell.right, cell.bottom - 1);
        InvertRect(dc, &mark);
      }
    }
  }

  void titles() const {
    if (view.get(table::kShowTitles) == 0) return;
    HPEN white = static_cast<HPEN>(GetStockObject(WHITE_PEN));
    RECT cell;
    for (int c = view.firstColumn(); tableCellRect(window, view, g, 0, c, &cell); ++c) {
      if (!meets(cell, area)) continue;
      std::string title = view.columnTitle(c);
      DrawText(dc, title.c_str(), static_cast<int>(title.size()), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      line(dc, cell.right - 1, 0, cell.right - 1, g.rowHeight);
      HGDIOBJ previous = SelectObject(dc, white);
      line(dc, cell.left, 0, cell.left, g.rowHeight - 2);
      SelectObject(dc, previous);
      // A current row of 0 with a column stands for the column's title.
      if (view.currentRow() == 0 && view.currentColumn() == c && focusMarks) {
        RECT mark = tableRect(cell.left, cell.top, cell.right, cell.bottom - 1);
        InvertRect(dc, &mark);
      }
    }
  }

  // The cells; records the last row and column reached.
  void cells(const TableContents& contents) const {
    platform::LockedBlock<const char> locked(contents.text);
    const char* text = locked.get();
    PaintRow last;
    RECT cell;
    int lastRow = view.firstRow(), lastColumn = view.firstColumn();
    for (int r = view.firstRow(); tableCellRect(window, view, g, r, view.firstColumn(), &cell); ++r) {
      const char* lineText = nullptr;
      for (int c = view.firstColumn(); tableCellRect(window, view, g, r, c, &cell); ++c) {
        // Recorded before the paint area is tested, so a partial repaint gives the same last cell
        // as a full one.
        lastRow = r;
        lastColumn = c;
        if (!meets(cell, area)) continue;
        if (text != nullptr) {
          // The line is looked up once per row, and only when one of its cells needs drawing.
          if (lineText == nullptr) lineText = TEXTLINEPTR(r, text, contents.index);
          drawCell(dc, &last, r, c, cell, lineText, COLORINDEXTORGB(view.columnColor(c)));
        }
        if (r == view.currentRow() && c == view.currentColumn() && focusMarks) {
          RECT mark = tableRect(cell.left, cell.top, cell.right - 1, cell.bottom);
          InvertRect(dc, &mark);
        }
      }
    }
    locked.unlock();
    view.set(table::kLastRow, lastRow);
    view.set(table::kLastColumn, lastColumn);
  }
};

// The object's contents, indexed first when they have no index yet.
TableContents paintedContents(HWND window) {
  HGLOBAL record = formOfWindow(GetParent(window));
  int index = TABLEOBJECTINDEX(window);
  TableSlot slot;
  if (!readTableSlot(record, index, &slot)) return TableContents{};
  // Text without an index is indexed on its first painting, and the slot is read again to pick up
  // the new handle.
  if (slot.text != 0 && slot.index == 0) {
    _SETTABLECONTAINS(record, static_cast<int16_t>(index), 0, 3);
    readTableSlot(record, index, &slot);
  }
  return TableContents{slot.text, slot.index};
}

}  // namespace

// Looks at character codes only: "12.5" and "-3 %" pass, "12a" fails, and so does empty text.
// Codes above 127 are allowed after the first character, so a sign from that range may follow a
// number.
bool tableCellLooksNumeric(const std::string& text) {
  if (text.empty() || static_cast<unsigned char>(text[0]) >= 65) return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 65 && u <= 127;
  });
}

void TABLEPAINT(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  TableContents contents = paintedContents(window);
  HGLOBAL props = tablePropsOfWindow(window);
  TablePropsView view(props);
  // BeginPaint has already validated the window, so even a table without properties must reach
  // EndPaint.
  if (!view.valid()) {
    EndPaint(window, &ps);
    return;
  }
  Painter painter{window, dc, ps.rcPaint, view, tableGeometry(window, view),
                  GetFocus() == window || !tableTakesFocus(window)};
  // IntersectRect finds nothing in common between rectangles that only touch; the extra pixel
  // brings in the neighbouring cells.
  InflateRect(&painter.area, 1, 1);
  SetTextColor(dc, COLORINDEXTORGB(view.get(table::kTextColor)));
  if (view.get(table::kGridLines) != 0) painter.grid();
  painter.frames();
  // Keeps text from painting over the frame and cell backgrounds filled behind it.
  SetBkMode(dc, TRANSPARENT);
  // A positive height is the full height of a character cell, so the text leaves two pixels of the
  // row free.
  HFONT titleFont = boldStockFont(painter.g.rowHeight - 2);
  HGDIOBJ previousFont = titleFont != 0 ? SelectObject(dc, titleFont) : 0;
  painter.rowNumbers();
  painter.titles();
  if (titleFont != 0) {
    SelectObject(dc, previousFont);
    DeleteObject(titleFont);
  }
  LOGFONT font{};
  HFONT cellFont = 0;
  if (view.font(&font)) {
    // The same conversion as in TABLEBEGINEDIT, so the text keeps its size when the editor opens
    // over it.
    font.lfHeight = DEVICEFROMTWIPS(font.lfHeight, GetDeviceCaps(dc, LOGPIXELSY));
    font.lfWidth = 0;
    cellFont = CreateFontIndirect(&font);
  }
  previousFont = cellFont != 0 ? SelectObject(dc, cellFont) : 0;
  painter.cells(contents);
  SetBkMode(dc, OPAQUE);
  if (cellFont != 0) {
    SelectObject(dc, previousFont);
    DeleteObject(cellFont);
  }
  EndPaint(window, &ps);
}

}  // namespace plt::forms
