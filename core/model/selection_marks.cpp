// Selection marks of the design surface (see selection_marks.h).
#include "model/selection_marks.h"

#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/object_groups.h"
#include "win16.h"

namespace {

// A COLORREF keeps red in its low byte and blue in its third, so cyan reads 0x00FFFF00 here.
constexpr COLORREF kFirstMemberColor = 0x00FFFF00;  // RGB(0, 255, 255)
constexpr COLORREF kOtherMemberColor = 0x0000FFFF;  // RGB(255, 255, 0)

}  // namespace

void DRAWSELECTIONHANDLES(HDC dc, POINT topLeft, POINT bottomRight) {
  // Half the width is added to the left edge, rounding down: 10 and 31 give 20.
  int middleX = topLeft.x + (bottomRight.x - topLeft.x) / 2;
  int middleY = topLeft.y + (bottomRight.y - topLeft.y) / 2;
  const int handles[8][2] = {{topLeft.x, topLeft.y},     {bottomRight.x, topLeft.y}, {topLeft.x, bottomRight.y},
                             {bottomRight.x, bottomRight.y}, {middleX, topLeft.y},   {middleX, bottomRight.y},
                             {topLeft.x, middleY},       {bottomRight.x, middleY}};
  // Starting 4 before the point centres the square: a handle at x = 100 covers 96 to 103.
  // DSTINVERT needs no brush, and a second call restores the pixels.
  for (const auto& h : handles) PatBlt(dc, h[0] - 4, h[1] - 4, 8, 8, DSTINVERT);
}

void DRAWINVERTFRAME(HDC dc, POINT topLeft, POINT bottomRight, BOOL first) {
  HBRUSH brush = CreateSolidBrush(first ? kFirstMemberColor : kOtherMemberColor);
  HGDIOBJ old = SelectObject(dc, brush);
  // The right and bottom edges are exclusive, so a rectangle from 10 to 20 gets its frame on
  // pixels 9 and 20.
  plt::invertBorder(dc, topLeft.x - 1, topLeft.y - 1, bottomRight.x + 1, bottomRight.y + 1);
  // The brush must leave the context before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(brush);
}

namespace plt {

// Each border pixel is inverted exactly once, since a second inversion would cancel the first. The
// top and bottom rows therefore take the corners, and the sides are two pixels shorter than the
// height.
void invertBorder(HDC dc, int left, int top, int right, int bottom) {
  int width = right - left, height = bottom - top;
  PatBlt(dc, left, top, width, 1, PATINVERT);
  // With a height of 1 the top and bottom rows are the same pixels; drawing both would erase the
  // line.
  if (height <= 1) return;
  PatBlt(dc, left, top + 1, 1, height - 2, PATINVERT);
  // With a width of 1 the right side is the left side again.
  if (width > 1) PatBlt(dc, right - 1, top + 1, 1, height - 2, PATINVERT);
  PatBlt(dc, left, bottom - 1, width, 1, PATINVERT);
}

bool isDesignSurface(HWND window) {
  char name[16] = {};
  return window != 0 && GetClassName(window, name, sizeof name) > 0 && lstrcmpi(name, "PlsForm") == 0;
}

void drawSelectionMarks(HDC dc, HGLOBAL record, int index) { drawSelectionMarks(dc, FormView(record), index); }

void drawSelectionMarks(HDC dc, const FormView& form, int index) {
  if (!form.valid() || !form.inUse(index)) return;
  RECT rect = form.object(index).rect();
  DRAWSELECTIONHANDLES(dc, POINT{rect.left, rect.top}, POINT{rect.right, rect.bottom});
  if (form.object(index).kind() != kKindGroupSelect) return;
  bool first = true;
  for (WORD id : groupMembers(form, index)) {
    int member = form.indexOf(id);
    if (member >= 0) {
      RECT r = form.object(member).rect();
      DRAWINVERTFRAME(dc, POINT{r.left, r.top}, POINT{r.right, r.bottom}, first);
    }
    // This is cleared even when the first id has no object, so the cyan colour belongs to the
    // first id in the list and does not pass to the next member found.
    first = false;
  }
}

}  // namespace plt

void REDRAWSELECTION(HWND surface) {
  using namespace plt;
  if (!isDesignSurface(surface)) return;
  int index = static_cast<int16_t>(GetWindowWord(surface, kFormWindowWordCurrent));
  HGLOBAL record = formOfWindow(surface);
  if (index < 0 || record == 0) return;
  HDC dc = GetDC(surface);
  POINT offset = formScrollOffset(record);
  // The marks must land on the very pixels painted before, or inverting would not remove them;
  // hence the form's mapping and scroll offset are set before drawing.
  SETFORMMAPPING(dc, offset.x, offset.y);
  drawSelectionMarks(dc, record, index);
  ReleaseDC(surface, dc);
}
