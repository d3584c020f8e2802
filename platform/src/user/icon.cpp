// Icons and cursors: the standard ones (IDI_, IDC_) and those of a module's resources; DrawIcon;
// the cursor shown on the display.
#include <map>

#include "display/display.h"
#include "gdi.h"
#include "user/icon_file.h"
#include "user/user_internal.h"

namespace user {

// Keeps icons and cursors as records in one handle table and loads, draws, shows and destroys them
// through it. Standard ones are records with just an ordinal, made on first request and shared;
// those from resource or file bytes go through iconFromFileBytes, which parses the image and gives
// the record two bitmaps it owns. DrawIcon paints either kind. SetCursor keeps the current and the
// previous cursor with their shapes and passes the shape to the display, subject to the ShowCursor
// count.
HBITMAP bitmapFromDib(const uint8_t* dib, size_t size);
const uint8_t* resourceBytes(HINSTANCE hInstance, LPCSTR name, LPCSTR type, size_t* size);

namespace {

// A record has either a nonzero standard ordinal and no bitmaps, or a zero ordinal and both
// bitmaps; destroy() and DrawIcon tell the two kinds apart by that.
struct IconObject {
  bool cursor = false;
  int standard = 0;  // IDI_ / IDC_ ordinal, 0 for a module's own
  HBITMAP color = 0;
  HBITMAP mask = 0;
  int width = 32, height = 32;
};

struct IconState {
  std::map<HANDLE, IconObject> objects;
  std::map<int, HANDLE> standardIcons, standardCursors;
  HANDLE next = 0x3000;
  HCURSOR current = 0;
  int currentShape = 0;  // the standard shape the current cursor shows, 0 for none
  // The cursor shown before the current one: a wait cursor set for a request and the cursor set
  // back after it change places without a lookup.
  HCURSOR before = 0;
  int beforeShape = 0;
  int showCount = 0;
} g;

// Handles run upward from 0x3000 in steps of 2. The type is 16 bits wide, so after 0xFFFE the
// counter wraps to 0; the loop then walks it back up to 0x3000 and past handles still in use.
HANDLE add(const IconObject& o) {
  while (g.objects.count(g.next) || g.next < 0x3000) g.next = static_cast<HANDLE>(g.next + 2);
  HANDLE h = g.next;
  g.next = static_cast<HANDLE>(g.next + 2);
  g.objects[h] = o;
  return h;
}

bool isStandardIcon(int id) { return id >= 32512 && id <= 32516; }
bool isStandardCursor(int id) { return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32646); }

// Icons and cursors have separate caches because their ordinals overlap: 32513 is IDI_HAND as an
// icon and IDC_IBEAM as a cursor. A cached handle stays valid, as destroy() leaves standard
// records in place.
HANDLE standard(std::map<int, HANDLE>& cache, int id, bool cursor) {
  auto it = cache.find(id);
  if (it != cache.end()) return it->second;
  IconObject o;
  o.cursor = cursor;
  o.standard = id;
  HANDLE h = add(o);
  cache[id] = h;
  return h;
}

}  // namespace

HANDLE iconFromFileBytes(const uint8_t* bytes, size_t size, bool cursor) {
  IconImage image;
  if (!parseIconFile(bytes, size, cursor, &image)) return 0;
  IconObject o;
  o.cursor = cursor;
  o.width = image.width;
  o.height = image.height;
  o.color = bitmapFromDib(image.colorDib.data(), image.colorDib.size());
  o.mask = bitmapFromDib(image.maskDib.data(), image.maskDib.size());
  // One bitmap without the other is of no use, so the half that was made is freed before failing.
  if (!o.color || !o.mask) {
    if (o.color) DeleteObject(o.color);
    if (o.mask) DeleteObject(o.mask);
    return 0;
  }
  return add(o);
}

namespace {

HANDLE fromModule(HINSTANCE hInstance, LPCSTR name, bool cursor) {
  size_t size = 0;
  const uint8_t* bytes = resourceBytes(hInstance, name, cursor ? RT_CURSOR : RT_ICON, &size);
  return bytes ? iconFromFileBytes(bytes, size, cursor) : 0;
}

void Shape(HDC dc, HBRUSH fill, bool ellipse, int x, int y, int size) {
  HGDIOBJ oldBrush = SelectObject(dc, fill);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  if (ellipse) Ellipse(dc, x + 2, y + 2, x + size - 2, y + size - 2);
  else {
    POINT tri[3] = {{static_cast<int16_t>(x + size / 2), static_cast<int16_t>(y + 2)},
                    {static_cast<int16_t>(x + size - 2), static_cast<int16_t>(y + size - 3)},
                    {static_cast<int16_t>(x + 2), static_cast<int16_t>(y + size - 3)}};
    Polygon(dc, tri, 3);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

// The text box starts 4 below y. The discs pass y - 2, which gives y + 2 to y + 30, the same span
// as the disc; the triangle passes y, so its mark sits 2 lower, where the shape is wider.
void Glyph(HDC dc, int x, int y, int size, LPCSTR text, COLORREF color) {
  RECT r{static_cast<int16_t>(x), static_cast<int16_t>(y + 4), static_cast<int16_t>(x + size), static_cast<int16_t>(y + size)};
  int mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old = SetTextColor(dc, color);
  DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, old);
  SetBkMode(dc, mode);
}

// The standard icons, drawn with GDI in the manner of the period's 32 x 32 pictures.
void drawStandard(HDC dc, int x, int y, int id) {
  const int s = 32;
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  switch (id) {
    case 32513: {  // IDI_HAND: a red disc with a white cross
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      Shape(dc, red, true, x, y, s);
      // Shape() has put the old brush back by now, so this one is no longer selected and can be
      // deleted.
      DeleteObject(red);
      Glyph(dc, x, y - 2, s, "X", RGB(255, 255, 255));
      break;
    }
    case 32514:  // IDI_QUESTION
    case 32516: {  // IDI_ASTERISK
      Shape(dc, white, true, x, y, s);
      Glyph(dc, x, y - 2, s, id == 32514 ? "?" : "i", RGB(0, 0, 255));
      break;
    }
    case 32515: {  // IDI_EXCLAMATION: a yellow triangle with "!"
      HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
      Shape(dc, yellow, false, x, y, s);
      DeleteObject(yellow);
      Glyph(dc, x, y, s, "!", RGB(0, 0, 0));
      break;
    }
    default: {  // IDI_APPLICATION: a window with a caption
      RECT frame{static_cast<int16_t>(x + 2), static_cast<int16_t>(y + 4), static_cast<int16_t>(x + 30), static_cast<int16_t>(y + 28)};
      FillRect(dc, &frame, white);
      FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      RECT bar{static_cast<int16_t>(x + 3), static_cast<int16_t>(y + 5), static_cast<int16_t>(x + 29), static_cast<int16_t>(y + 10)};
      FillRect(dc, &bar, PltSysColorBrush(COLOR_ACTIVECAPTION));
      break;
    }
  }
}

// The standard shape a cursor shows (its own pictures show as the arrow); 0 for no cursor.
int shapeOf(HCURSOR cursor) {
  auto it = g.objects.find(cursor);
  if (it == g.objects.end()) return 0;
  return it->second.standard ? it->second.standard : 32512;
}

// The cursor shows while the count is 0 or more: from the initial 0, two hides give -2, and it
// takes two shows to bring it back.
void showShape() { display::setCursorShape(g.showCount >= 0 ? g.currentShape : 0); }

BOOL destroy(HANDLE h, bool cursor) {
  auto it = g.objects.find(h);
  if (it == g.objects.end() || it->second.cursor != cursor) return FALSE;
  if (it->second.standard) return TRUE;  // shared: never destroyed
  if (it->second.color) DeleteObject(it->second.color);
  if (it->second.mask) DeleteObject(it->second.mask);
  if (g.current == h) {
    g.current = 0;
    g.currentShape = 0;
  }
  // Without this, a later object that got the same handle would be shown by SetCursor with the old
  // one's remembered shape.
  if (g.before == h) {
    g.before = 0;
    g.beforeShape = 0;
  }
  g.objects.erase(it);
  return TRUE;
}

}  // namespace

}  // namespace user

using namespace user;

PLT_API HICON LoadIcon(HINSTANCE hInstance, LPCSTR name) {
  if (!name) return 0;
  if (!hInstance) {
    // A string name without an instance becomes 0, which is no standard ordinal, so the call
    // answers 0.
    int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<uintptr_t>(name)) : 0;
    return isStandardIcon(id) ? standard(g.standardIcons, id, false) : 0;
  }
  // Each successful call builds a new object with its own bitmaps, which stay until DestroyIcon.
  return fromModule(hInstance, name, false);
}

PLT_API HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name) {
  if (!name) return 0;
  if (!hInstance) {
    int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<uintptr_t>(name)) : 0;
    return isStandardCursor(id) ? standard(g.standardCursors, id, true) : 0;
  }
  return fromModule(hInstance, name, true);
}

PLT_API BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  auto it = g.objects.find(icon);
  if (!hdc || it == g.objects.end()) return FALSE;
  const IconObject& o = it->second;
  if (o.standard) {
    drawStandard(hdc, x, y, o.standard);
    return TRUE;
  }
  HDC mem = CreateCompatibleDC(hdc);
  if (!mem) return FALSE;
  HGDIOBJ old = SelectObject(mem, o.mask);
  // The mask goes first: its 1 bits (white) leave the destination alone and its 0 bits (black)
  // clear it. The colour image is then XORed in, so black over a 1 bit is transparent, and any
  // colour over a 0 bit shows as itself.
  BitBlt(hdc, x, y, o.width, o.height, mem, 0, 0, SRCAND);
  SelectObject(mem, o.color);
  BitBlt(hdc, x, y, o.width, o.height, mem, 0, 0, SRCINVERT);
  SelectObject(mem, old);
  DeleteDC(mem);
  return TRUE;
}

PLT_API BOOL DestroyIcon(HICON icon) { return destroy(icon, false); }

PLT_API BOOL DestroyCursor(HCURSOR cursor) { return destroy(cursor, true); }

PLT_API HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g.current;
  if (cursor != old) {
    int shape = cursor == g.before ? g.beforeShape : shapeOf(cursor);
    g.before = old;
    g.beforeShape = g.currentShape;
    g.current = cursor;
    g.currentShape = shape;
    showShape();
  }
  return old;
}

PLT_API HCURSOR GetCursor() { return g.current; }

PLT_API int ShowCursor(BOOL show) {
  g.showCount += show ? 1 : -1;
  showShape();
  return g.showCount;
}
