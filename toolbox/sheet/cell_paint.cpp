// Painting one cell by its effective type: text and numbers with their alignment, static text
// with its 3-D look (the headers), buttons, check boxes, combo boxes, pictures and owner-drawn
// cells; the header labels; the measuring of a cell's text.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "attributes.h"
#include "cell_data.h"
#include "cell_types.h"
#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/numbers.h"
#include "pltdll/picture_viewer.h"
#include "pltdll/sheet_window_exports.h"
#include "pools.h"
#include "sheet_window.h"
#include "pltdll/sheet_notifications.h"

namespace sheet {

using namespace sheet_notice;

namespace {

// Offsets inside a type record: the 16-bit handle of the global block with the label, and the byte
// that is 1 for a button that stays pressed while its cell text begins with "1".
constexpr int kButtonText = 7, kButtonKind = 17;

// Cuts each edge to 16 bits, so the rectangles built in this code stay in 16-bit coordinate range.
RECT makeRect(int left, int top, int right, int bottom) {
  return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
              static_cast<int16_t>(bottom)};
}

// The types PAINTCELL hands to paintText, and for which CELLTEXTLAYOUT adds the text margins. The
// two must agree on this list.
bool isTextType(uint8_t code) {
  return code == kTypeDate || code == kTypeEdit || code == kTypePicMask || code == kTypeFloat || code == kTypeInteger ||
         code == kTypeTime;
}

bool isMultiLineEdit(const CellTypeRecord& type) { return typeCode(type) == kTypeEdit && (typeStyle(type) & 4) != 0; }

// The DrawText flags of a text type.
UINT textFlags(const CellTypeRecord& type) {
  uint8_t code = typeCode(type);
  uint32_t style = typeStyle(type);
  // The order of tests settles conflicts: an edit cell with style 6 has both the right and the
  // wrap bit and becomes right-aligned on a single line. Numbers are right-aligned whatever their
  // style says.
  if ((code == kTypeEdit && (style & 2)) || code == kTypeInteger || code == kTypeFloat) return DT_RIGHT | DT_SINGLELINE;
  if (code == kTypeEdit && (style & 4)) return DT_WORDBREAK;
  if (style & 2) return DT_RIGHT | DT_SINGLELINE;
  if (style & 1) return DT_CENTER | DT_SINGLELINE;
  return DT_SINGLELINE;
}

COLORREF poolColour(int index) {
  // Starts as black, which remains the answer if the pool sets nothing for the index.
  COLORREF colour = 0;
  COLORPOOLGET(index, &colour);
  return colour;
}

// SHEETCOLORSOF plus the lock colours: the cell's background and text colour indexes.
void resolveColours(Sheet& sheet, int col, int row, bool lockBack, int* back, int* fore) {
  SHEETCOLORSOF(sheet, col, row, back, fore);
  // Index 0 means that no lock colour is set. The lock lookup is made only if at least one of the
  // two is in use.
  bool locked = (sheet.lockBackIndex != 0 || sheet.lockForeIndex != 0) && SHEETISCELLLOCKED(sheet, col, row);
  if (lockBack && locked && sheet.lockBackIndex != 0) *back = sheet.lockBackIndex;
  if (locked && sheet.lockForeIndex != 0) *fore = sheet.lockForeIndex;
}

// When back equals reference the area counts as already having that colour and is left alone,
// unless forceFill is set. A missing brush also means no fill.
void fillIfNeeded(HDC hdc, const RECT& rect, int back, int reference, bool forceFill) {
  if (back == reference && !forceFill) return;
  HBRUSH brush = colorPoolBrush(back);
  if (brush == 0) return;
  // On 16-bit Windows this makes GDI realign the brush's pattern the next time it is selected, so
  // dithered colours join up.
  UnrealizeObject(brush);
  FillRect(hdc, &rect, brush);
}

// The colour step of the types that fill: nothing on paper printed without colours.
void fillBackground(HDC hdc, const RECT& rect, int back, int reference, bool forceFill, const PaintExtensions& ext) {
  if (ext.colours) fillIfNeeded(hdc, rect, back, reference, forceFill);
}

// Sets the text colour (and answers the one displaced), except on paper printed without colours,
// where the device's own text colour stays.
class TextColour {
 public:
  TextColour(HDC hdc, COLORREF colour, const PaintExtensions& ext) : hdc_(hdc), set_(ext.colours) {
    if (set_) old_ = SetTextColor(hdc, colour);
  }
  // Puts the displaced colour back on every way out of the painting function, but only if the
  // constructor had set one.
  ~TextColour() {
    if (set_) SetTextColor(hdc_, old_);
  }
  // A copy would restore the old colour a second time, so copying is ruled out.
  TextColour(const TextColour&) = delete;
  TextColour& operator=(const TextColour&) = delete;

 private:
  HDC hdc_;
  bool set_;
  COLORREF old_ = 0;
};

// Selects the cell's font; answers the font it displaced.
HGDIOBJ selectCellFont(HDC hdc, Sheet& sheet, int col, int row) {
  const FontEntry* entry = FONTPOOLGET(SHEETCELLFONT(sheet, col, row));
  // 0 means nothing was selected; callers test for it before selecting the old font back.
  return entry != nullptr && entry->font != 0 ? SelectObject(hdc, entry->font) : 0;
}

// Static text has style bits of its own: here 4 centres and 0x40 wraps, whereas in textFlags 1
// centres and 4 wraps an edit cell. For example, style 0x0C gives a single line centred both ways,
// with ampersands shown as they are because 0x100 is off.
UINT STATICFLAGS(uint32_t style) {
  UINT flags = (style & 0x40) ? DT_WORDBREAK : DT_SINGLELINE;
  if ((style & 0x100) == 0) flags |= DT_NOPREFIX;
  if (style & 2) flags |= DT_RIGHT;
  else if (style & 4) flags |= DT_CENTER;
  if (style & 0x20) flags |= DT_BOTTOM;
  else if (style & 8) flags |= DT_VCENTER;
  return flags;
}

// The rectangle a text flowing over empty neighbours draws in.
bool SHEETOVERFLOWCLIP(const Sheet& sheet, UINT flags, const PaintExtensions& ext, RECT* out) {
  if (!sheet.textOverflow) return false;
  // Centred text may spill to both sides, so it takes the union of the two rectangles, or the one
  // that exists. Right-aligned text spills to the left and other text to the right. On false, out
  // must not be used.
  if (flags & DT_CENTER) {
    if (ext.left != nullptr && ext.right != nullptr) UnionRect(out, ext.left, ext.right);
    else if (ext.left != nullptr || ext.right != nullptr) *out = ext.left != nullptr ? *ext.left : *ext.right;
    else return false;
    return true;
  }
  const RECT* side = (flags & DT_RIGHT) ? ext.left : ext.right;
  if (side == nullptr) return false;
  *out = *side;
  return true;
}

// Draws n nested lines per side: second colours the top and left, first the bottom and right.
// Since first is drawn later, it wins the shared corner pixels. Each inner line starts or ends one
// pixel further in, which gives the mitred corners. noLeftEdge drops just the left line.
void draw3DFrame(HDC hdc, const RECT& r, int n, HBRUSH first, HBRUSH second, bool noLeftEdge) {
  HGDIOBJ previous = SelectObject(hdc, second);
  for (int i = 0; i < n; ++i) {
    if (!noLeftEdge) PatBlt(hdc, r.left + i, r.top, 1, r.bottom - r.top - i, PATCOPY);
    PatBlt(hdc, r.left, r.top + i, r.right - r.left - i, 1, PATCOPY);
  }
  SelectObject(hdc, first);
  for (int i = 0; i < n; ++i) {
    PatBlt(hdc, r.right - i - 1, r.top + i, 1, r.bottom - r.top - i, PATCOPY);
    PatBlt(hdc, r.left + i, r.bottom - i - 1, r.right - r.left - i, 1, PATCOPY);
  }
  SelectObject(hdc, previous);
}

void paintText(HDC hdc, Sheet& sheet, RECT rect, int col, int row, const CellTypeRecord& type, const char* text,
               bool forceFill, const PaintExtensions& ext) {
  UINT flags = textFlags(type);
  RECT widened;
  // Wrapped text stays inside its cell; only single-line text may flow over its neighbours.
  if (!isMultiLineEdit(type) && SHEETOVERFLOWCLIP(sheet, flags, ext, &widened)) {
    rect = widened;
    // The widened rectangle also covers neighbouring cells, so it is filled even when the cell has
    // the sheet's own background colour.
    forceFill = true;
  }
  int back, fore;
  resolveColours(sheet, col, row, true, &back, &fore);
  // The background comes before the test for empty text, so that empty cells are filled too.
  fillBackground(hdc, rect, back, sheet.backColorIndex, forceFill, ext);
  if (*text == '\0') return;
  HGDIOBJ previous = selectCellFont(hdc, sheet, col, row);
  TextColour colour(hdc, poolColour(fore), ext);
  if (isMultiLineEdit(type)) {
    // These margins match the ones CELLTEXTLAYOUT measures with. Change both together, or measured
    // sizes no longer fit what is drawn.
    rect.left += 2, rect.top += 1, rect.right -= 1, rect.bottom -= 1;
  } else {
    if (flags & DT_RIGHT) rect.right -= 2;
    else if (!(flags & DT_CENTER)) rect.left += 2;
    rect.top += 1;
  }
  if (ext.printing) {
    // The printer places the text: a right-aligned one ends at the right edge, every other
    // alignment (centred too) starts at the left; clipped to the cell.
    bool right = (flags & DT_RIGHT) != 0;
    SetTextAlign(hdc, right ? TA_RIGHT : TA_LEFT);
    ExtTextOut(hdc, right ? rect.right - 1 : rect.left, rect.top, ETO_CLIPPED, &rect, text,
               static_cast<UINT>(std::strlen(text)), nullptr);
    // The alignment belongs to the device context, so it is set back for whatever is drawn after
    // this cell.
    SetTextAlign(hdc, TA_LEFT);
  } else {
    // DT_NOPREFIX keeps an ampersand in the data visible instead of underlining the character
    // after it.
    DrawText(hdc, text, -1, &rect, flags | DT_NOPREFIX);
  }
  if (previous != 0) SelectObject(hdc, previous);
}

void paintStatic(HDC hdc, Sheet& sheet, RECT rect, int col, int row, const CellTypeRecord& type, const char* text,
                 bool forceFill, const PaintExtensions& ext) {
  // Keeps the cell's own rectangle. When rect is widened below, single-line centred text is still
  // centred on the cell and not on the wider area.
  RECT cell = rect;
  int reference = sheet.backColorIndex;
  if (sheet.lockBackIndex != 0 && SHEETISCELLLOCKED(sheet, col, row)) reference = sheet.lockBackIndex;
  int back, fore;
  SHEETCOLORSOF(sheet, col, row, &back, &fore);
  uint32_t style = typeStyle(type);
  UINT flags = STATICFLAGS(style);
  RECT widened;
  if ((flags & DT_SINGLELINE) && SHEETOVERFLOWCLIP(sheet, flags, ext, &widened)) rect = widened;
  // Style 0x80 gives a raised look and 0x200 a sunken one; with both set, raised wins. Without
  // ext.shadows the cell is painted flat.
  bool look3D = ext.shadows && ((style & 0x80) || (style & 0x200));
  if (look3D) {
    fillIfNeeded(hdc, rect, sheet.shadowColorIndex, reference, forceFill);
    HBRUSH dark = colorPoolBrush(sheet.shadowDarkIndex), light = colorPoolBrush(sheet.shadowLightIndex);
    bool raised = (style & 0x80) != 0;
    // The top left corner cell gets a frame two pixels thick, all other cells one.
    int thickness = col == 0 && row == 0 ? 2 : 1;
    draw3DFrame(hdc, rect, thickness, raised ? dark : light, raised ? light : dark, ext.noLeftEdge);
    InflateRect(&rect, -thickness, -thickness);
    // Without a left line there is nothing to make room for, so the inset on that side is undone:
    // a left edge of 10 goes to 11 and back to 10.
    if (ext.noLeftEdge) rect.left = static_cast<int16_t>(rect.left - thickness);
  } else {
    fillBackground(hdc, rect, back, reference, forceFill, ext);
  }
  if (*text == '\0') return;
  HGDIOBJ previous = selectCellFont(hdc, sheet, col, row);
  // The 3-D look has its own text colour, which takes precedence over the lock colour.
  if (look3D) fore = sheet.shadowTextIndex;
  else if (sheet.lockForeIndex != 0 && SHEETISCELLLOCKED(sheet, col, row)) fore = sheet.lockForeIndex;
  TextColour colour(hdc, poolColour(fore), ext);
  RECT drawing = rect;
  if (flags & DT_WORDBREAK) {
    // Starts with no height. DT_CALCRECT draws nothing and moves the bottom down to fit the
    // wrapped lines.
    RECT measure = makeRect(rect.left + 2, rect.top + 1, rect.right - 2, rect.top + 1);
    DrawText(hdc, text, -1, &measure, flags | DT_CALCRECT);
    // For a cell 40 pixels high and text of 26, room is 14: bottom alignment starts 14 down,
    // centring 7. Text taller than the cell gives 0 and starts at the top, so its first lines stay
    // visible.
    int h = measure.bottom - measure.top, room = std::max(0, rect.bottom - rect.top - h);
    drawing = makeRect(rect.left + 2, rect.top + ((flags & DT_BOTTOM) ? room : (flags & DT_VCENTER) ? room / 2 : 0),
                       rect.right, rect.bottom);
  } else {
    drawing = makeRect(rect.left + 2, rect.top + ((flags & DT_VCENTER) ? 0 : 1), rect.right - 2,
                       rect.bottom - ((flags & DT_VCENTER) ? 0 : 1));
  }
  if ((flags & DT_CENTER) && (flags & DT_SINGLELINE)) {
    // The extent packs the width in the low word and the height in the high word. For a cell from
    // 100 to 180 and text 100 wide, x is 100 + (80 - 100) / 2 = 90, so the text spills evenly to
    // both sides and is clipped to the drawing rectangle.
    DWORD extent = GetTextExtent(hdc, text, static_cast<int>(std::strlen(text)));
    int x = cell.left + (cell.right - cell.left - LOWORD(extent)) / 2;
    int y = (flags & DT_VCENTER) ? drawing.top + (drawing.bottom - drawing.top - HIWORD(extent)) / 2 : drawing.top;
    ExtTextOut(hdc, x, y, ETO_CLIPPED, &drawing, text, static_cast<UINT>(std::strlen(text)), nullptr);
  } else {
    DrawText(hdc, text, -1, &drawing, flags);
  }
  if (previous != 0) SelectObject(hdc, previous);
}

// A push button face with its text, raised or pressed.
void paintButtonFace(HDC hdc, const RECT& r, const char* text, bool pressed) {
  // The face and edge colours are taken from the system at each painting, so the button follows a
  // change of the system colours.
  FillRect(hdc, &r, colorPoolBrush(COLORPOOLADD(GetSysColor(COLOR_BTNFACE))));
  FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT inner = r;
  InflateRect(&inner, -1, -1);
  HBRUSH light = colorPoolBrush(COLORPOOLADD(0x00FFFFFF)), dark = colorPoolBrush(COLORPOOLADD(GetSysColor(COLOR_BTNSHADOW)));
  // Swapping the two brushes turns the raised edge into a sunken one: light lies on the top and
  // left unless the button is pressed.
  draw3DFrame(hdc, inner, 1, pressed ? light : dark, pressed ? dark : light, false);
  if (text == nullptr || *text == '\0') return;
  RECT textRect = inner;
  // The label moves one pixel down and right together with the pressed face.
  if (pressed) OffsetRect(&textRect, 1, 1);
  COLORREF oldColour = SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  DrawText(hdc, text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(hdc, oldColour);
}

// The text held by a global block of a type record (button and check box texts).
std::string typeBlockText(const CellTypeRecord& type, int at) {
  HGLOBAL block = static_cast<HGLOBAL>(typeI16(type, at));
  std::string text;
  if (block == 0) return text;
  if (platform::LockedBlock<const char> blockLock(block); const char* p = blockLock.get()) {
    // The block's size bounds the search for the terminator, so a label that fills its block
    // completely is not read past the end.
    text.assign(p, strnlen(p, GlobalSize(block)));
  }
  return text;
}

void paintCheckBox(HDC hdc, const RECT& r, const std::string& text, bool checked) {
  // The box is at most 13 pixels and shrinks with low rows: a height of 20 gives 13 with 3 above
  // it, a height of 10 gives 8 with 1 above it.
  int size = std::min(13, r.bottom - r.top - 2);
  int top = r.top + (r.bottom - r.top - size) / 2;
  RECT box = makeRect(r.left + 3, top, r.left + 3 + size, top + size);
  FillRect(hdc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FrameRect(hdc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (checked) {
    MoveTo(hdc, box.left + 2, box.top + 2);
    LineTo(hdc, box.right - 2, box.bottom - 2);
    // LineTo leaves out its end point, so this stroke starts at right - 3. In a box of 13 both
    // strokes then cover the offsets 2 to 10 and form an even cross.
    MoveTo(hdc, box.right - 3, box.top + 2);
    LineTo(hdc, box.left + 1, box.bottom - 2);
  }
  RECT textRect = makeRect(box.right + 4, r.top, r.right, r.bottom);
  DrawText(hdc, text.c_str(), -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void paintComboButton(HDC hdc, Sheet& sheet, const RECT& r) {
  SheetWindow* w = windowOf(sheet);
  int width = w != nullptr ? w->comboButtonWidth : 16;
  // Reaches one pixel past the cell at the top, right and bottom, while the button's total width
  // stays exactly width.
  RECT button = makeRect(r.right - width + 1, r.top - 1, r.right + 1, r.bottom + 1);
  paintButtonFace(hdc, button, nullptr, false);
  int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 1;
  HGDIOBJ previous = SelectObject(hdc, GetStockObject(BLACK_PEN));
  // Draws the arrow as four lines of 7, 5, 3 and 1 pixels, each one lower; the end point of each
  // LineTo is not drawn.
  for (int i = 0; i < 4; ++i) {
    MoveTo(hdc, cx - 3 + i, cy + i);
    LineTo(hdc, cx + 4 - i, cy + i);
  }
  SelectObject(hdc, previous);
}

// Picture cells given a bitmap handle draw it stretched over the cell; a picture given by name is
// drawn by the type's picture viewer.
void paintPicture(HDC hdc, Sheet& sheet, const RECT& r, const CellTypeRecord& type) {
  if ((typeStyle(type) & 0x800) == 0) {
    HWND viewer = editorWindow(sheet, typeI16(type, kTypeEditorId));
    PictureDrawRequest request{0, r, r};
    // The request lives on the stack, so it must be sent and not posted: the viewer has to finish
    // with it before this function returns.
    if (viewer != 0) SendMessage(viewer, VIEWPICT_DRAW, static_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(&request));
    return;
  }
  HBITMAP bitmap = static_cast<HBITMAP>(typeI32(type, 7));
  BITMAP info{};
  // A handle GetObject does not know leaves the cell without a picture instead of stretching from
  // a size of zero.
  if (bitmap == 0 || GetObject(bitmap, sizeof info, &info) == 0) return;
  HDC memory = CreateCompatibleDC(hdc);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  StretchBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, info.bmWidth, info.bmHeight,
             SRCCOPY);
  // The bitmap has to be selected out before the memory context goes, as GDI allows it in only one
  // context at a time. It is not deleted here, for the next painting needs it again.
  SelectObject(memory, previous);
  DeleteDC(memory);
}

void paintOwnerDraw(HDC hdc, Sheet& sheet, const RECT& rect, int col, int row, const CellTypeRecord& type,
                    const char* text, bool forceFill, const PaintExtensions& ext) {
  int back, fore;
  SHEETCOLORSOF(sheet, col, row, &back, &fore);
  fillIfNeeded(hdc, rect, back, sheet.backColorIndex, forceFill);
  HGDIOBJ previous = selectCellFont(hdc, sheet, col, row);
  if (sheet.lockForeIndex != 0 && SHEETISCELLLOCKED(sheet, col, row)) fore = sheet.lockForeIndex;
  TextColour colour(hdc, poolColour(fore), ext);
  // The handler gets only the part of the cell that lies inside the client area.
  RECT client = SHEETCLIENTRECT(sheet), shown;
  IntersectRect(&shown, &rect, &client);
  // The record and the text it points to live only for the duration of the notification. Here col
  // and row are internal indexes, not shifted by the header count as in SHEETNOTIFYCELL.
  SheetOwnerDraw record{static_cast<int16_t>(controlIdOf(sheet.window)), static_cast<int16_t>(col),
                        static_cast<int16_t>(row), sheet.window, hdc, shown, typeStyle(type), text};
  // Copied beforehand, because the handler may destroy the sheet, and then sheet.window can no
  // longer be read.
  HWND hwnd = sheet.window;
  SHEETNOTIFY(sheet, kOwnerDraw, 0, reinterpret_cast<LPARAM>(&record));
  if (SHEETDESTROYED(hwnd)) return;
  if (previous != 0) SelectObject(hdc, previous);
}

bool showsButton(Sheet& sheet, int col, int row) {
  // Row mode shows the buttons of the row being edited only.
  if (sheet.operationMode == 2) return sheet.rowEditActive && row == sheet.activeRow;
  if (sheet.buttonDrawMode == 0) return true;
  // The mode is a set of bits: 1 for the active cell, 2 for its column, 4 for its row. Mode 6, for
  // example, shows the buttons of the whole active column and the whole active row; mode 0 shows
  // them everywhere.
  return ((sheet.buttonDrawMode & 1) && col == sheet.activeCol && row == sheet.activeRow) ||
         ((sheet.buttonDrawMode & 2) && col == sheet.activeCol) || ((sheet.buttonDrawMode & 4) && row == sheet.activeRow);
}

// Display 1 gives numbers, 2 gives letters, and other settings leave the header blank.
void headerLabel(long n, int display, char* buffer, size_t size) {
  if (display == 1) std::snprintf(buffer, size, "%ld", n);
  else if (display == 2) HEADERLETTERS(buffer, n);
  else buffer[0] = '\0';
}

}  // namespace

void HEADERLETTERS(char* buffer, long n) {
  char reversed[16];
  int count = 0;
  uint32_t v = static_cast<uint32_t>(n);
  if (n > 0)
    while (v > 0 && count < 15) {
      // The letters have no zero digit, hence the v - 1. For 28 the first step gives B and leaves
      // 1, the next gives A, and reversed this reads AB; 26 gives Z and 27 gives AA. Zero and
      // negative numbers give an empty text.
      reversed[count++] = static_cast<char>('A' + (v - 1) % 26);
      v = (v - 1) / 26;
    }
  for (int i = 0; i < count; ++i) buffer[i] = reversed[count - 1 - i];
  buffer[count] = '\0';
}

void cellDisplayText(Sheet& sheet, int col, int row, char* buffer, size_t size) {
  buffer[0] = '\0';
  bool header = row < sheet.headerRows || col < sheet.headerCols;
  CellRecord* own = findCell(sheet, col, row);
  if (header) {
    // A header shows only a value of its own. One inherited from its row, column or the sheet does
    // not replace the label.
    if (own != nullptr && !own->value.empty()) {
      std::snprintf(buffer, size, "%s", CELLTEXT(sheet, col, row));
    } else if (row == 0 && col >= sheet.headerCols) {
      // With one header column and a start number of 1, internal column 3 is labelled 3, or C in
      // letters. Only row 0 carries these labels; further header rows stay blank unless they have
      // text.
      headerLabel(col - sheet.headerCols + sheet.startColNumber, sheet.colHeaderDisplay, buffer, size);
    } else if (col == 0 && row >= sheet.headerRows && !(sheet.virtualMode && (sheet.vStyle & 4))) {
      headerLabel(row - sheet.headerRows + sheet.startRowNumber, sheet.rowHeaderDisplay, buffer, size);
    }
    return;
  }
  const CellTypeRecord& type = CELLTYPEOF(sheet, col, row);
  const StoredValue& value = governingValue(sheet, col, row);
  if (typeCode(type) == kTypeFloat && (value.kind == kNumber || value.kind == kText)) {
    double number = value.number();
    // Text stored in a float cell is parsed and formatted again, so it looks like a number stored
    // as such.
    if (value.kind == kText) STRINGTOFLOAT(value.text(), &number);
    // Empty text stays blank instead of appearing as a formatted zero.
    if (value.kind == kNumber || *value.text() != '\0') {
      std::string text(kScratchSize, '\0');
      FLOATTOTEXT(sheet, type, number, text.data(), false);
      std::snprintf(buffer, size, "%s", text.c_str());
    }
    return;
  }
  std::snprintf(buffer, size, "%s", CELLTEXT(sheet, col, row));
  // Style 0x20 masks an edit cell: each character becomes an asterisk, so only the length shows.
  if (typeCode(type) == kTypeEdit && (typeStyle(type) & 0x20)) std::memset(buffer, '*', std::strlen(buffer));
}

void PAINTCELL(HDC hdc, Sheet& sheet, RECT rect, int col, int row, bool forceFill, const RECT& clip,
               const PaintExtensions& ext) {
  (void)clip;
  // A cell without any area is left before the device context or the sheet is touched.
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  SetBkMode(hdc, TRANSPARENT);
  if (sheet.textOverflow)
    if (CellRecord* cell = findCell(sheet, col, row); cell != nullptr && cell->value.overflowMarks != 0) return;
  // A copy, since an owner-draw handler called further down may change the sheet while the type is
  // still in use.
  const CellTypeRecord type = CELLTYPEOF(sheet, col, row);
  char text[1024];
  cellDisplayText(sheet, col, row, text, sizeof text);
  // Marks this cell as the last resolved one while it is being painted; the end of the function
  // points it back to the active cell.
  sheet.lastTypeCol = static_cast<int16_t>(col);
  sheet.lastTypeRow = static_cast<int16_t>(row);
  uint8_t code = typeCode(type);
  if (isTextType(code)) {
    paintText(hdc, sheet, rect, col, row, type, text, forceFill, ext);
  } else if (code == kTypeStaticText) {
    paintStatic(hdc, sheet, rect, col, row, type, text, forceFill, ext);
  } else if (code == kTypePicture) {
    paintPicture(hdc, sheet, rect, type);
  } else if (code == kTypeButton || code == kTypeCheckBox) {
    // A button's face reaches one pixel beyond the cell on all sides; a check box stays within
    // rect.
    RECT drawing = makeRect(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
    HGDIOBJ previous = selectCellFont(hdc, sheet, col, row);
    bool pressed = text[0] == '1' && (code == kTypeCheckBox || type.bytes[kButtonKind] == 1);
    std::string label = typeBlockText(type, kButtonText);
    if (code == kTypeButton) {
      // A button that the draw mode hides paints nothing here, background included.
      if (showsButton(sheet, col, row)) paintButtonFace(hdc, drawing, label.c_str(), pressed);
    } else {
      int back, fore;
      resolveColours(sheet, col, row, true, &back, &fore);
      fillBackground(hdc, rect, back, sheet.backColorIndex, forceFill, ext);
      paintCheckBox(hdc, rect, label, pressed);
    }
    if (previous != 0) SelectObject(hdc, previous);
  } else if (code == kTypeComboBox) {
    int back, fore;
    resolveColours(sheet, col, row, true, &back, &fore);
    fillBackground(hdc, rect, back, sheet.backColorIndex, forceFill, ext);
    SheetWindow* w = windowOf(sheet);
    if (text[0] != '\0') {
      HGDIOBJ previous = selectCellFont(hdc, sheet, col, row);
      TextColour colour(hdc, poolColour(fore), ext);
      // The text ends where the drop-down button begins: for a right edge of 100 and a width of
      // 16, both are at 85. The room is kept free even when showsButton hides the button.
      RECT textRect = makeRect(rect.left + 2, rect.top + 1, rect.right - ((w != nullptr ? w->comboButtonWidth : 16) - 1),
                               rect.bottom);
      DrawText(hdc, text, -1, &textRect, DT_NOPREFIX | DT_SINGLELINE);
      if (previous != 0) SelectObject(hdc, previous);
    }
    if (showsButton(sheet, col, row)) paintComboButton(hdc, sheet, rect);
  } else if (code == kTypeOwnerDraw) {
    HWND hwnd = sheet.window;
    paintOwnerDraw(hdc, sheet, rect, col, row, type, text, forceFill, ext);
    // Once the handler has destroyed the sheet, the writes to its fields below must not happen.
    if (SHEETDESTROYED(hwnd)) return;
  }
  // The active cell is the last resolved again (an editor's colours are asked for it).
  sheet.lastTypeCol = sheet.activeCol;
  sheet.lastTypeRow = sheet.activeRow;
}

// Measures what PAINTCELL would draw, using the same text, font and flags. Without a given
// rectangle it takes the cell's own size, and each of the three results may be null if it is not
// wanted. Picture and owner-drawn cells report 0 for all three.
void CELLTEXTLAYOUT(HDC hdc, Sheet& sheet, int col, int row, const RECT* given, int* width, int* height, int* flags) {
  RECT rect =
      given != nullptr ? *given : makeRect(0, 0, SHEETCOLWIDTHPX(sheet, col) - 1, SHEETROWHEIGHTPX(sheet, row) - 1);
  const CellTypeRecord type = CELLTYPEOF(sheet, col, row);
  char text[1024];
  cellDisplayText(sheet, col, row, text, sizeof text);
  HGDIOBJ previous = selectCellFont(hdc, sheet, col, row);
  int w = 0, h = 0, f = 0;
  DWORD extent = GetTextExtent(hdc, text, static_cast<int>(std::strlen(text)));
  uint8_t code = typeCode(type);
  if (isTextType(code)) {
    f = (textFlags(type) & DT_RIGHT) ? DT_RIGHT : (textFlags(type) & DT_CENTER) ? DT_CENTER : 0;
    if (isMultiLineEdit(type)) {
      RECT measure = makeRect(rect.left + 2, rect.top + 1, rect.right - 1, rect.bottom - 1);
      DrawText(hdc, text, -1, &measure, DT_NOPREFIX | DT_CALCRECT | DT_WORDBREAK);
      // The width is that of the text before wrapping, while the height comes from wrapping it
      // within the cell's present width.
      w = LOWORD(extent) + 4;
      h = measure.bottom - measure.top + 3;
    } else {
      // The extra 4 and 2 pixels leave room for the margins paintText puts around the text.
      w = LOWORD(extent) + 4;
      h = HIWORD(extent) + 2;
    }
  } else if (code == kTypeStaticText) {
    f = static_cast<int>(STATICFLAGS(typeStyle(type)));
    w = LOWORD(extent);
    h = HIWORD(extent);
    if (f & DT_WORDBREAK) {
      // The same starting rectangle as in paintStatic, so the wrapped height measured here fits
      // what is drawn later.
      RECT measure = makeRect(rect.left + 2, rect.top + 1, rect.right - 2, rect.top + 1);
      DrawText(hdc, text, -1, &measure, static_cast<UINT>(f) | DT_CALCRECT);
      h = measure.bottom - measure.top + 2;
    }
  } else if (code == kTypeButton || code == kTypeCheckBox) {
    // Buttons and check boxes fill their cell, so they report its size and not that of the label.
    w = rect.right - rect.left;
    h = rect.bottom - rect.top;
  } else if (code == kTypeComboBox) {
    SheetWindow* window = windowOf(sheet);
    // Adds the drop-down button to the text width, with the same fallback of 16 as in the painting
    // when the sheet has no window record.
    w = LOWORD(extent) + 2 + (window != nullptr ? window->comboButtonWidth : 16);
    h = HIWORD(extent) + 2;
  }
  if (previous != 0) SelectObject(hdc, previous);
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  if (flags != nullptr) *flags = f;
}

}  // namespace sheet
