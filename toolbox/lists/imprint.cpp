// The imprint: record and setters, the layered painting of frame, band, lines and caption, and
// the framed edit.
#include "pltdll/imprint.h"

#include <cstring>

#include "base/drawing.h"
#include "base/startup.h"
#include "base/window_block.h"
#include "gdi.h"
#include "kernel.h"
#include "user.h"
#include "user/controls.h"

namespace {

// Draws a decorative frame control in layers and offers an edit class that surrounds itself with
// one. Each window owns an ImprintRecord in a global block, made on WM_CREATE, changed by the
// setter messages and read by paint(). Painting works from the outside in: a layer is drawn and
// the rectangle is shrunk, so the next layer falls inside it. The picture is built in a memory
// bitmap and copied in one go; without a caption or the opaque style, the inside is left out of
// that copy.
struct ImprintRecord {
  SHORT bandWidth, lineWidth, bevelWidth, verticalLines, horizontalLines;
  // Where the last paint put the caption, in client coordinates; empty when there was no text.
  RECT caption;
  HFONT font;
  // colours() reads these eight as an array starting at face, and their order is that of the
  // colour block messages. A field added between them would shift the colours callers send.
  COLORREF face, band, shadow, highlight, innerLine, outerLine, captionText, spare;
};
struct RecordLock : pltdll::WindowBlockLock<ImprintRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, 0) {}
};

COLORREF* colours(ImprintRecord& r) { return &r.face; }

void fill(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void frame(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

// Draws one edge and moves the rectangle inside it. Raised and sunken differ only in which colour
// goes first.
void bevel(HDC dc, RECT* r, const ImprintRecord& rec, bool raised) {
  pltdll::DRAW3DFRAME(dc, r, rec.bevelWidth, raised ? rec.highlight : rec.shadow, raised ? rec.shadow : rec.highlight, true, false);
  pltdll::SHRINKRECT(r, rec.bevelWidth, rec.bevelWidth);
}

// The divider lines: highlight strips before shadow strips, horizontal before vertical.
void dividers(HDC dc, const RECT& r, const ImprintRecord& rec, bool raised) {
  int w = rec.lineWidth;
  for (int pass = 0; pass < 2; ++pass) {
    bool highlight = pass == 0;
    COLORREF colour = highlight ? rec.highlight : rec.shadow;
    // On a raised imprint the sides swap: the shadow strip lies before the position and the
    // highlight strip starts at it.
    bool before = highlight != raised;  // sunken: the highlight strip lies just before the position
    for (int i = 0; i < rec.horizontalLines; ++i) {
      // Spaces the lines evenly, leaving out the borders: 3 lines in a height of 100 lie at 25, 50
      // and 75. Each is worked out from the top, so rounding does not add up.
      int y = r.top + static_cast<int>(static_cast<double>(r.bottom - r.top) / (rec.horizontalLines + 1) * (i + 1));
      fill(dc, RECT{r.left, SHORT(before ? y - w : y), r.right, SHORT(before ? y : y + w)}, colour);
    }
    for (int j = 0; j < rec.verticalLines; ++j) {
      int x = r.left + static_cast<int>(static_cast<double>(r.right - r.left) / (rec.verticalLines + 1) * (j + 1));
      fill(dc, RECT{SHORT(before ? x - w : x), r.top, SHORT(before ? x : x + w), r.bottom}, colour);
    }
  }
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC screen = BeginPaint(hwnd, &ps);
  RecordLock rec(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  if (!rec || client.right <= 0 || client.bottom <= 0) {
    // EndPaint is needed even when nothing is drawn; without it the context would not be given
    // back.
    EndPaint(hwnd, &ps);
    return;
  }
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  char text[256];
  GetWindowText(hwnd, text, sizeof text);
  // A caption makes the whole imprint opaque, whatever the style says.
  bool opaque = (style & kImprintOpaque) || text[0] != 0;
  bool raised = (style & kImprintRaised) != 0;
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);  // see-through: what lies beneath
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  RECT r = client;
  if (opaque) fill(dc, r, rec->face);
  HGDIOBJ oldFont = rec->font != 0 ? SelectObject(dc, rec->font) : 0;
  TEXTMETRIC tm{};
  // Measured after the font is selected, as the caption's height and the group box offset depend
  // on it.
  GetTextMetrics(dc, &tm);
  // Lets the upper edge run through the middle of the caption: with a text height of 16 the frame
  // starts at 8, while the caption covers 0 to 16.
  if (style & kImprintGroupBox) r.top = SHORT(r.top + tm.tmHeight / 2);
  if (style & kImprintOuterLine) {
    frame(dc, r, rec->outerLine);
    pltdll::SHRINKRECT(&r, 1, 1);
  }
  bevel(dc, &r, *rec, raised);
  // A second edge with the colours swapped, just inside the first, makes the outline look like a
  // groove or a ridge.
  if (style & kImprintEtched) bevel(dc, &r, *rec, !raised);
  if (style & (kImprintBandRaised | kImprintBandSunken)) {
    int b = rec->bandWidth;
    fill(dc, RECT{r.left, r.top, r.right, SHORT(r.top + b)}, rec->band);
    fill(dc, RECT{r.left, SHORT(r.bottom - b), r.right, r.bottom}, rec->band);
    fill(dc, RECT{r.left, r.top, SHORT(r.left + b), r.bottom}, rec->band);
    fill(dc, RECT{SHORT(r.right - b), r.top, r.right, r.bottom}, rec->band);
    // The band's inner edge is drawn inside the four strips, so the rectangle has to move in by
    // the band first.
    pltdll::SHRINKRECT(&r, b, b);
    bevel(dc, &r, *rec, (style & kImprintBandRaised) != 0);
  }
  if (style & kImprintInnerLine) {
    frame(dc, r, rec->innerLine);
    pltdll::SHRINKRECT(&r, 1, 1);
  }
  dividers(dc, r, *rec, raised);
  // Cleared before the test, so a removed text leaves no old rectangle behind.
  rec->caption = RECT{0, 0, 0, 0};
  if (text[0] != 0) {
    RECT measure = {0, 0, 0, 0};
    DrawText(dc, text, -1, &measure, DT_CALCRECT | DT_SINGLELINE);
    int width = measure.right - measure.left, height = tm.tmHeight;
    RECT area = r;
    int top;
    if (style & kImprintGroupBox) {
      // A group box places its caption by the client area, because the rectangle has already been
      // lowered by half a text height and shrunk by the layers.
      area = client;
      pltdll::SHRINKRECT(&area, rec->bevelWidth, 0);
      // With the centred text this leaves 4 pixels on either side, filled with the face colour, so
      // the frame line breaks clear of the caption.
      width += 8;
      top = client.top;
    } else {
      // When several position styles are set, bottom wins over middle, and below right wins over
      // centre; with none set the caption goes to the top left.
      top = (style & kImprintCaptionBottom) ? area.bottom - height - 2
            : (style & kImprintCaptionMiddle) ? area.top + (area.bottom - area.top - height) / 2
                                              : area.top;
    }
    int left = (style & kImprintCaptionRight)    ? area.right - width - 2
               : (style & kImprintCaptionCentre) ? area.left + (area.right - area.left - width) / 2
                                                 : area.left + 2;
    RECT caption = {SHORT(left), SHORT(top), SHORT(left + width), SHORT(top + height)};
    SetTextColor(dc, rec->captionText);
    if (style & kImprintGroupBox) {
      fill(dc, caption, rec->face);
      DrawText(dc, text, -1, &caption, DT_SINGLELINE | DT_CENTER);
    } else {
      DrawText(dc, text, -1, &caption, DT_SINGLELINE);
    }
    rec->caption = caption;
  }
  if (oldFont != 0) SelectObject(dc, oldFont);
  // See-through: only the frame is copied; the inside keeps what lies beneath.
  if (!opaque) ExcludeClipRect(screen, r.left, r.top, r.right, r.bottom);
  BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  // The bitmap must be out of the context before it can be deleted.
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EndPaint(hwnd, &ps);
}

LRESULT create(HWND hwnd, LPARAM lParam) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ImprintRecord));
  if (handle == 0) return -1;
  // Stored before the lock below, which finds the block through the window.
  SetWindowLong(hwnd, 0, handle);
  RecordLock r(hwnd);
  LONG style = reinterpret_cast<CREATESTRUCT*>(lParam)->style;
  r->bandWidth = 4;
  r->lineWidth = 1;
  // Etched imprints draw two edges, so each gets a width of 1, which makes 2 together like a
  // single plain edge.
  r->bevelWidth = ((style & kImprintEtched) || (style & WS_POPUP)) ? 1 : 2;
  COLORREF text = GetSysColor(COLOR_BTNTEXT);
  r->face = r->band = GetSysColor(COLOR_BTNFACE);
  r->shadow = GetSysColor(COLOR_BTNSHADOW);
  r->highlight = RGB(255, 255, 255);
  r->innerLine = r->outerLine = r->captionText = r->spare = text;
  return 0;
}

// The 32-byte colour block of IMPRINT_SETCOLORS and IMPRINT_GETCOLORS, little-endian.
void colourBlock(ImprintRecord& r, BYTE* block, bool out) {
  COLORREF* c = colours(r);
  for (int i = 0; i < 8; ++i) {
    BYTE* at = block + i * 4;
    if (out) {
      for (int b = 0; b < 4; ++b) at[b] = static_cast<BYTE>(c[i] >> (8 * b));
    } else {
      // Builds the value byte by byte, so the block needs no alignment: 40 80 C0 00 becomes
      // 0x00C08040.
      c[i] = COLORREF(at[0]) | COLORREF(at[1]) << 8 | COLORREF(at[2]) << 16 | COLORREF(at[3]) << 24;
    }
  }
}

// The Edit class's own procedure, shared by the framed edits; it has to be set before the first of
// them is created, as each message ends there.
WNDPROC systemEdit = nullptr;

}  // namespace

// Works in two stages: the first switch takes the messages that need no record or lock it briefly
// themselves, the second runs with the record locked. WM_DESTROY belongs to the first, so this
// procedure holds no lock when the block is freed.
PLT_API LRESULT KXIMPRINTWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return create(hwnd, lParam);
    case WM_DESTROY:
      pltdll::freeWindowBlock(hwnd, 0);
      return 0;
    case WM_PAINT:
      paint(hwnd);
      return 0;
    case WM_SETTEXT: {
      // The default handling stores the text, which paint() reads back with GetWindowText, so it
      // must run before the repaint.
      LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateWindow(hwnd);
      return result;
    }
    case WM_SETFONT: {
      RecordLock r(hwnd);
      if (r) r->font = HFONT(wParam);
      if (lParam != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT: {
      RecordLock r(hwnd);
      return r && r->font != 0 ? r->font : GetStockObject(SYSTEM_FONT);
    }
    case WM_NCHITTEST:
      // Lets the mouse through to the windows beneath, so a frame laid over other controls does
      // not block them.
      return HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_ERASEBKGND:
      // Leaves the background unerased, since paint() copies what is on the screen as its starting
      // point.
      return 1;
    case WM_SIZE:
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    default:
      break;
  }
  RecordLock r(hwnd);
  if (!r) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case kImprintGetBandWidth: return r->bandWidth;
    // Horizontal lines are in the low word and vertical ones in the high word, as kImprintSetLines
    // takes them.
    case kImprintGetLines: return MAKELONG(r->horizontalLines, r->verticalLines);
    case kImprintGetLineWidth: return r->lineWidth;
    case kImprintGetBevel: return r->bevelWidth;
    case kImprintSetColors:
      if (lParam != 0) colourBlock(*r, reinterpret_cast<BYTE*>(lParam), false);
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateWindow(hwnd);
      return 1;
    // Unlike the colours, the widths and line counts are only stored; they show at the next paint,
    // so a caller can set several and repaint once.
    case kImprintSetBandWidth: r->bandWidth = static_cast<SHORT>(wParam); return 0;
    case kImprintSetLines:
      r->horizontalLines = static_cast<SHORT>(LOWORD(lParam));
      r->verticalLines = static_cast<SHORT>(HIWORD(lParam));
      return 0;
    case kImprintSetLineWidth: r->lineWidth = static_cast<SHORT>(wParam); return 0;
    case kImprintSetBevel: r->bevelWidth = static_cast<SHORT>(wParam); return 0;
    case kImprintGetColors:
      if (lParam != 0) colourBlock(*r, reinterpret_cast<BYTE*>(lParam), true);
      return 1;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

PLT_API LRESULT IMPRINTEDITPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT corner{r.left, r.top};
    // The new frame is a sibling of the edit, so its position has to be in the parent's client
    // coordinates.
    ScreenToClient(GetParent(hwnd), &corner);
    int width = r.right - r.left, height = r.bottom - r.top;
    // The frame stands out by 2 on each side: an edit of 100 by 20 at (10, 10) gets one of 104 by
    // 24 at (8, 8).
    CreateWindow("kxImprint", "", WS_CHILD | WS_VISIBLE | 0x0002, corner.x - 2, corner.y - 2, width + 4, height + 4,
                 GetParent(hwnd), 0, cs->hInstance, nullptr);
    // Changed before the message is passed on, so the Edit class's own creation code sees the
    // style.
    cs->style |= ES_AUTOHSCROLL;
  }
  return CallWindowProc(systemEdit, hwnd, message, wParam, lParam);
}

PLT_API SHORT REGISTERIMPRINTCLASS(HINSTANCE instance) {
  // The two redraw styles repaint the whole imprint after a change of size, which it needs because
  // edges, lines and caption are placed by the client area.
  const UINT style = CS_GLOBALCLASS | CS_NOKEYCVT | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  return pltdll::registerControlClass(instance, "kxImprint", KXIMPRINTWNDFN, style, 4) ? 1 : 0;
}

PLT_API ATOM REGISTERIMPRINTEDITCLASS(HINSTANCE instance) {
  return pltdll::registerSubclassOf(instance, "Edit", "ImprintEdit", IMPRINTEDITPROC, &systemEdit);
}
