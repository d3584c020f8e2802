// The edit engine's look: the character width table, painting into a memory bitmap, the border
// block and the two carets (a bar for insert, a wedge under the character for overtype).
#include <cstring>

#include "base/drawing.h"
#include "base/edit_engine_internal.h"
#include "gdi.h"
#include "kernel.h"
#include "user.h"

namespace pltdll::engine {

namespace {

// The fallback is a stock object, which needs no deletion.
HFONT fontOf(const EditField& f) { return f.font != 0 ? f.font : HFONT(GetStockObject(SYSTEM_FONT)); }

// The text as shown: "*" for every character but a blank in a password field.
void shownText(const EditField& f, char* out) {
  for (int i = 0; i <= f.length; ++i) out[i] = (f.password && f.text[i] != ' ' && f.text[i] != 0) ? '*' : f.text[i];
}

// The text area's left edge and top, after the border block.
int textTop(const EditField& f) { return 1 + (f.borderFlag ? borderInset(f) : 0); }

}  // namespace

// The inner frame adds one pixel: width 2 with bit 1 set gives 3.
int borderInset(const EditField& f) {
  if (!f.borderFlag) return 0;
  return f.border.width + ((f.border.flags & 2) ? 1 : 0);
}

// Measures what is shown, so password characters count as stars and blanks as blanks. Characters
// outside 32 to 126 have no entry in the table and take the width of "?".
int charWidth(const EditField& f, char c) {
  if (f.password && c != ' ') c = '*';
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 32 && u <= 126) ? f.widths[u - 32] : f.widths['?' - 32];
}

int textWidth(const EditField& f, int from, int to) {
  int width = 0;
  for (int i = from; i < to && i < f.length; ++i) width += charWidth(f, f.text[i]);
  return width;
}

// Right-aligned text is measured back from the usable width: 100 wide, text 30 and inset 3 start
// at 65. The drawing rectangle in paint ends at 95 by the same sum, so caret and highlight match
// the text.
int indexToX(const EditField& f, int index) {
  int inset = borderInset(f);
  int left = f.rightAligned ? f.usableWidth - textWidth(f, 0, f.length) - 2 - inset : 2 + inset;
  return left + textWidth(f, 0, index);
}

void measureFont(HWND hwnd, EditField& f) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, fontOf(f));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  f.fontHeight = SHORT(tm.tmHeight);
  f.overhang = SHORT(tm.tmOverhang);
  int16_t widths[95];
  GetCharWidth(dc, 32, 126, widths);
  // The overhang is taken off each width, so that summed widths give the advance within a run of
  // text.
  for (int i = 0; i < 95; ++i) f.widths[i] = static_cast<BYTE>(widths[i] - tm.tmOverhang);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
}

void createCaret(HWND hwnd, EditField& f) {
  if (displayOnly(hwnd)) return;
  if (typing().overtype) {
    // The bitmap is made once and kept in the record for later caret creations.
    if (f.caretBitmap == 0) {
      static const BYTE kWedge[8] = {0x18, 0, 0x3C, 0, 0x7E, 0, 0xFF, 0};
      f.caretBitmap = CreateBitmap(8, 4, 1, 1, kWedge);
    }
    CreateCaret(hwnd, f.caretBitmap, 8, 4);
  } else {
    CreateCaret(hwnd, 0, 1, f.fontHeight + 1);
  }
}

void placeCaret(HWND hwnd, EditField& f) {
  if (displayOnly(hwnd)) return;
  int extra = borderInset(f);
  int x = indexToX(f, f.caret);
  if (typing().overtype) {
    // Behind the last character there is nothing to centre on, so the width of a blank stands in.
    int width = f.caret < f.length ? charWidth(f, f.text[f.caret]) : f.widths[0];
    // Centres the 8-pixel caret under the character: x 20 and width 10 give 21. The y value comes
    // to fontHeight plus the inset, the bottom row of the text.
    SetCaretPos(x + width / 2 - 4, f.fontHeight - 1 + extra + 1);
  } else {
    SetCaretPos(x, 2 + extra);
  }
}

// Draws everything into a memory bitmap and copies it over in one step, which avoids flicker. With
// a device context given, BeginPaint and EndPaint are left out.
void paint(HWND hwnd, HDC given) {
  PAINTSTRUCT ps{};
  HDC screen = given != 0 ? given : BeginPaint(hwnd, &ps);
  EditFieldLock f(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  if (!f || client.right <= 0 || client.bottom <= 0) {
    // EndPaint must match BeginPaint even when nothing is drawn.
    if (given == 0) EndPaint(hwnd, &ps);
    return;
  }
  bool focused = GetFocus() == hwnd;
  if (focused) HideCaret(hwnd);
  HBRUSH brush = HBRUSH(SendMessage(GetParent(hwnd), WM_CTLCOLOR, screen, MAKELONG(hwnd, 101)));
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  // Read after WM_CTLCOLOR, because the parent may set the colours on the screen context while
  // answering. Without a brush from it, the system window colours are used.
  COLORREF background = GetBkColor(screen), foreground = GetTextColor(screen);
  if (brush == 0) {
    background = GetSysColor(COLOR_WINDOW);
    foreground = GetSysColor(COLOR_WINDOWTEXT);
  }
  SetBkColor(dc, background);
  SetTextColor(dc, foreground);
  HBRUSH own = brush == 0 ? CreateSolidBrush(background) : 0;
  FillRect(dc, &client, brush != 0 ? brush : own);
  // The brush made here is deleted; one supplied by the parent is left alone.
  if (own != 0) DeleteObject(own);
  RECT r = client;
  if (f->borderFlag) {
    const EditBorder& b = f->border;
    bool swapped = (b.flags & 1) != 0;
    DRAW3DFRAME(dc, &r, b.width, swapped ? b.outer2 : b.outer1, swapped ? b.outer1 : b.outer2, true, false);
    SHRINKRECT(&r, b.width, b.width);
    if (b.flags & 2) {
      DRAW3DFRAME(dc, &r, 1, b.inner1, b.inner2, true, false);
      SHRINKRECT(&r, 1, 1);
    }
  }
  char shown[kEditTextMax + 1];
  shownText(*f.get(), shown);
  HGDIOBJ oldFont = SelectObject(dc, fontOf(*f.get()));
  SetBkMode(dc, TRANSPARENT);
  RECT textRect = {SHORT(r.left + 2), SHORT(textTop(*f.get())), SHORT(r.right - 2), r.bottom};
  // A usable width below the client width, as beside a spin button, ends the text there.
  if (f->usableWidth < client.right) textRect.right = SHORT(f->usableWidth - borderInset(*f.get()) - 2);
  UINT flags = DT_SINGLELINE | DT_NOPREFIX | (f->rightAligned ? DT_RIGHT : DT_LEFT);
  if (!IsWindowEnabled(hwnd)) {
    COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    // Grey text on an equal background would vanish, so the normal colour is kept.
    SetTextColor(dc, grey == background ? foreground : grey);
  }
  DrawText(dc, shown, f->length, &textRect, flags);
  if (focused && f->selectionFlag) {
    int from = indexToX(*f.get(), f->selectionStart), to = indexToX(*f.get(), f->selectionEnd);
    RECT band = {SHORT(from), textRect.top, SHORT(to), SHORT(textRect.top + f->fontHeight)};
    HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    FillRect(dc, &band, highlight);
    DeleteObject(highlight);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    // The selected part is drawn again over its band, from the shown text, so a password stays
    // starred.
    TextOut(dc, from, textRect.top, shown + f->selectionStart, f->selectionEnd - f->selectionStart);
  }
  SelectObject(dc, oldFont);
  BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  // A bitmap still selected into a device context cannot be deleted, so the old one goes back
  // first.
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  if (given == 0) EndPaint(hwnd, &ps);
  if (focused && !displayOnly(hwnd)) {
    if (f->selectionFlag) {
      // With a selection the caret's place is left to the window's answer to this message.
      SendMessage(hwnd, kEditPlaceCaret, 0, 0);
    } else {
      placeCaret(hwnd, *f.get());
    }
    ShowCaret(hwnd);
  }
}

}  // namespace pltdll::engine
