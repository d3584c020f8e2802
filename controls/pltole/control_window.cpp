// The "PLTOLE" control window: its record, drawing the object by the fit mode, scrolling, the
// double click that opens the server, and the control's messages from WM_USER up.
#include <map>

#include "fitting.h"
#include "pltole_internal.h"

namespace pltole {

namespace {

constexpr int kRecordWord = 0;
constexpr DWORD kHatchRop = 0x00A000C9;  // pattern AND destination

// A std::map keeps its elements in place, so a ControlRecord pointer stays valid while other
// controls come and go, and ends only when its own entry is erased.
std::map<WORD, ControlRecord>& records() {
  static std::map<WORD, ControlRecord> table;
  return table;
}
WORD g_lastRecord = 0;

// The rectangle into which the object is drawn by the control's fit mode (client rectangle r).
RECT drawingRect(HWND control, LPOLEOBJECT object, const RECT& r) {
  const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
  if ((style & OLES_FITTED) != 0) return r;
  int width = 0, height = 0;
  // On failure both sizes stay 0: bestFit then answers the whole client area, and an object with
  // neither style gets an empty rectangle.
  objectSize(object, &width, &height);
  if ((style & OLES_BESTFIT) != 0) {
    Size fit = bestFit(width, height, r.right - r.left, r.bottom - r.top);
    return RECT{r.left, r.top, static_cast<int16_t>(r.left + fit.width), static_cast<int16_t>(r.top + fit.height)};
  }
  return RECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
}

// BeginPaint and EndPaint run even when there is nothing to draw, because they validate the update
// region; without them Windows would keep sending WM_PAINT.
void paint(HWND control) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(control, &ps);
  ControlRecord* record = controlRecord(control);
  if (record != nullptr && record->hasObject && record->node != nullptr && record->node->object != nullptr) {
    ObjectNode* node = record->node;
    RECT client;
    GetClientRect(control, &client);
    // Scrolling is done by moving the origin, so drawingRect needs no offsets: with scrollY 40 the
    // object's row 40 lands on the top row of the client area.
    SetViewportOrg(dc, -node->scrollX, -node->scrollY);
    const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    RECT target = drawingRect(control, node->object, client);
    OLESTATUS status = OleDraw(node->object, dc, &target, nullptr, 0);
    if (CHECKOLESTATUS(status, node->doc, node, true) == OLE_OK && node->type == OT_EMBEDDED && node->open) {
      RECT hatched = (style & (OLES_FITTED | OLES_BESTFIT)) != 0 ? target : client;
      HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, GetSysColor(COLOR_HIGHLIGHT));
      HGDIOBJ old = SelectObject(dc, hatch);
      PatBlt(dc, hatched.left, hatched.top, hatched.right - hatched.left, hatched.bottom - hatched.top, kHatchRop);
      // The old brush goes back first, since a brush still selected into a device context must not
      // be deleted.
      SelectObject(dc, old);
      DeleteObject(hatch);
    }
  }
  EndPaint(control, &ps);
}

void scroll(HWND control, int bar, WPARAM code, int thumb) {
  ControlRecord* record = controlRecord(control);
  if (record == nullptr || !record->hasObject || record->node == nullptr || record->node->object == nullptr) return;
  ObjectNode* node = record->node;
  RECT client;
  GetClientRect(control, &client);
  int width = 0, height = 0;
  objectSize(node->object, &width, &height);
  const bool horizontal = bar == SB_HORZ;
  int minimum = 0, maximum = 0;
  GetScrollRange(control, bar, &minimum, &maximum);
  int& offset = horizontal ? node->scrollX : node->scrollY;
  ScrollResult moved;
  if (!scrollStep(static_cast<int>(code), thumb, horizontal ? client.right : client.bottom, horizontal ? width : height,
                  GetScrollPos(control, bar), minimum, maximum, offset, &moved))
    return;
  SetScrollPos(control, bar, moved.position, TRUE);
  // The thumb can move while the pixel offset is already at its limit; a repaint is needed only
  // when the offset changed.
  if (moved.offset != offset) {
    offset = moved.offset;
    InvalidateRect(control, nullptr, FALSE);
  }
}

void created(HWND control) {
  LibraryState& state = library();
  if (!state.documentTried) {
    // Set before the attempt, so that a failed build is not tried again by the next control.
    state.documentTried = true;
    if (!buildDocument(control)) return;
  } else {
    // A later control starts without a file name, so OPENOLEDOCUMENT gives it the text(8) name and
    // loads no file.
    state.fileName[0] = '\0';
  }
  if (state.doc == nullptr) return;
  // The first control's parent owns the message boxes and dialogs; once that window is gone
  // (its form closed), the new control's parent takes its place.
  if (!IsWindow(state.doc->owner)) state.doc->owner = state.mainWindow = GetParent(control);
  // Posted rather than sent, so the control finishes WM_CREATE and has its record before WM_CLOSE
  // arrives.
  if (!OPENOLEDOCUMENT(control, state, state.doc, true)) PostMessage(control, WM_CLOSE, 0, 0);
  createControlRecord(control);
}

void destroyed(HWND control) {
  LibraryState& state = library();
  ControlRecord* record = controlRecord(control);
  // The object is released through the record, so the record may be erased only afterwards.
  if (state.heldObjects > 0) freeHeldObject(record);
  freeControlRecord(control);
  if (state.heldObjects == 0 && state.doc != nullptr && state.doc->handle != 0) PTOLEEND();
}

void changed(HWND control, WPARAM notification) {
  ControlRecord* record = controlRecord(control);
  if (record == nullptr || !record->hasObject || record->node == nullptr) return;
  ObjectNode* node = record->node;
  RECT bounds;
  // The parent gets WM_COMMAND with code 2 only if the object's bounds can be read; being sent, it
  // is handled before the repaint below.
  if ((notification == OLE_CHANGED || notification == OLE_SAVED) && OleQueryBounds(node->object, &bounds) == OLE_OK)
    SendMessage(GetParent(control), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), MAKELPARAM(control, 2));
  if (notification == OLE_RENAMED) QUERYOBJECTINFO(node, node->doc);
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
}

void activate(HWND control, WPARAM verb) {
  ControlRecord* record = controlRecord(control);
  if (record == nullptr || !record->hasObject || record->node == nullptr) return;
  ObjectNode* node = record->node;
  // An object still busy with an earlier request is not activated: any result but OLE_OK ends
  // here.
  if (CHECKOLESTATUS(OleQueryReleaseStatus(node->object), node->doc, node, true) != OLE_OK) return;
  RECT client;
  GetClientRect(control, &client);
  OLESTATUS status = OleActivate(node->object, static_cast<UINT>(verb), TRUE, TRUE, GetParent(control), &client);
  if (CHECKOLESTATUS(status, node->doc, node, true) != OLE_OK) return;
  // paint reads this flag to hatch an embedded object, hence the full repaint that follows.
  node->open = true;
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
}

// Messages from WM_USER up.
LRESULT controlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRecord* record = controlRecord(control);
  if (record == nullptr) return 0;
  auto* rect = reinterpret_cast<RECT*>(lParam);
  switch (message) {
    case OLEM_SETRECT:
      if (rect == nullptr) return 0;
      // The message carries edges while SetWindowPos wants a size: 10, 20, 110, 70 becomes
      // position 10, 20 and size 100 by 50.
      SetWindowPos(control, 0, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, SWP_NOZORDER);
      InvalidateRect(control, nullptr, TRUE);
      UpdateWindow(control);
      return 1;
    case OLEM_GETRECT: {
      if (rect == nullptr) return 0;
      GetWindowRect(control, rect);
      POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
      // GetWindowRect answers in screen coordinates; SAVEZLEFILE asks for this rectangle and
      // writes it into the object record, which holds the parent's client coordinates.
      ScreenToClient(GetParent(control), &corners[0]);
      ScreenToClient(GetParent(control), &corners[1]);
      *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
      return 1;
    }
    case OLEM_GETOBJECT:
      return reinterpret_cast<LRESULT>(record->node);
    case OLEM_CHANGED:
      changed(control, wParam);
      return 0;
    case OLEM_ACTIVATE:
      activate(control, wParam);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// The key 0 is never in the table, so a window whose word is 0 gets nullptr.
ControlRecord* controlRecord(HWND control) {
  auto found = records().find(static_cast<WORD>(GetWindowWord(control, kRecordWord)));
  return found != records().end() ? &found->second : nullptr;
}

bool createControlRecord(HWND control) {
  WORD handle = ++g_lastRecord;
  // After 65535 the counter wraps to 0, which stands for no record, so it steps on to 1.
  if (handle == 0) handle = ++g_lastRecord;
  records()[handle] = ControlRecord{};
  SetWindowWord(control, kRecordWord, handle);
  return true;
}

void freeControlRecord(HWND control) {
  records().erase(static_cast<WORD>(GetWindowWord(control, kRecordWord)));
  SetWindowWord(control, kRecordWord, 0);
}

bool objectSize(LPOLEOBJECT object, int* width, int* height) {
  RECT bounds;
  *width = 0;
  *height = 0;
  if (OleQueryBounds(object, &bounds) != OLE_OK) return false;
  // Only the right bottom corner is converted, so the bounds are taken to start at 0, 0. They are
  // in MM_HIMETRIC units of 0.01 mm with y pointing up: a bottom of -2540 lies one inch below the
  // top and comes out as a positive height in pixels.
  POINT corner = {bounds.right, bounds.bottom};
  HDC screen = GetDC(0);
  SetMapMode(screen, MM_HIMETRIC);
  LPtoDP(screen, &corner, 1);
  SetMapMode(screen, MM_TEXT);
  DPtoLP(screen, &corner, 1);
  ReleaseDC(0, screen);
  *width = corner.x;
  *height = corner.y;
  return true;
}

}  // namespace pltole

using namespace pltole;

PLT_API LRESULT PLTOLEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) return controlMessage(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      created(window);
      break;
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      scroll(window, message == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam, LOWORD(lParam));
      break;
    case WM_LBUTTONDBLCLK: {
      ControlRecord* record = controlRecord(window);
      if (record != nullptr && record->hasObject) SendMessage(window, OLEM_ACTIVATE, 0, 0);
      break;
    }
    case WM_NCDESTROY:
      // WM_NCDESTROY is the last message of a window, and its window word can still be read here
      // to find the record.
      destroyed(window);
      break;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
