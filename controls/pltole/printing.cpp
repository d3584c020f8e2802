// PLTOLE's printing: a control's object on the default printer, or on a caller's device context
// at an offset by the control's fit mode.
#include "fitting.h"
#include "pltole_internal.h"

namespace pltole {

namespace {

// Prints the object a control holds as a one-page document of its own. Both entry points look up
// the control's node first, so a control without an object returns 0 before a document is started.
// They then draw with OleDraw in MM_HIMETRIC, the unit in which OleQueryBounds reports. PTOLEPRINT
// obtains and deletes its own printer context, while PTOLEPRINTXY borrows the caller's and
// restores its state.
ObjectNode* heldNode(HWND control) {
  if (library().heldObjects == 0) return nullptr;
  ControlRecord* record = controlRecord(control);
  return record != nullptr && record->hasObject && record->node != nullptr && record->node->object != nullptr
             ? record->node
             : nullptr;
}

bool startDocument(HDC dc) {
  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = "PTOLE";
  return StartDoc(dc, &info) > 0;
}

// Points of one mapping mode in MM_HIMETRIC, through the screen's device context.
POINT toHimetric(POINT point, int mappingMode) {
  // The point passes through pixels as the common unit. In MM_HIMETRIC y grows upwards, so a point
  // below the origin comes back with a negative y.
  HDC screen = GetDC(0);
  SetMapMode(screen, mappingMode);
  LPtoDP(screen, &point, 1);
  SetMapMode(screen, MM_HIMETRIC);
  DPtoLP(screen, &point, 1);
  SetMapMode(screen, MM_TEXT);
  ReleaseDC(0, screen);
  return point;
}

}  // namespace

}  // namespace pltole

using namespace pltole;

PLT_API SHORT PTOLEPRINT(HWND control) {
  ObjectNode* node = heldNode(control);
  if (node == nullptr) return 0;
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = control;
  // PD_RETURNDEFAULT yields the default printer without showing a dialog. It requires hDevMode and
  // hDevNames to be null on entry, which the zeroed structure ensures; the handles that come back
  // are freed below.
  pd.Flags = PD_RETURNDC | PD_RETURNDEFAULT;
  if (!PrintDlg(&pd) || pd.hDC == 0) return 0;
  SHORT result = 0;
  if (startDocument(pd.hDC)) {
    RECT bounds{};
    OleQueryBounds(node->object, &bounds);
    SetMapMode(pd.hDC, MM_HIMETRIC);
    StartPage(pd.hDC);
    CHECKOLESTATUS(OleDraw(node->object, pd.hDC, &bounds, nullptr, 0), node->doc, node, true);
    EndPage(pd.hDC);
    EndDoc(pd.hDC);
    result = 1;
  }
  DeleteDC(pd.hDC);
  if (pd.hDevMode != 0) GlobalFree(pd.hDevMode);
  if (pd.hDevNames != 0) GlobalFree(pd.hDevNames);
  return result;
}

PLT_API SHORT PTOLEPRINTXY(HWND control, HDC dc, SHORT x, SHORT y, SHORT mappingMode) {
  ObjectNode* node = heldNode(control);
  if (node == nullptr || dc == 0 || !startDocument(dc)) return 0;
  // Saved so that the mapping mode and the clipping set below do not stay in the caller's context.
  const int saved = SaveDC(dc);
  StartPage(dc);
  SetMapMode(dc, MM_HIMETRIC);
  const POINT offset = toHimetric(POINT{x, y}, mappingMode);
  RECT bounds{};
  OleQueryBounds(node->object, &bounds);
  const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
  RECT client;
  GetClientRect(control, &client);
  RECT target = bounds;
  if ((style & OLES_BESTFIT) != 0 && (style & OLES_FITTED) == 0) {
    int width = 0, height = 0;
    objectSize(node->object, &width, &height);
    Size fit = bestFit(width, height, client.right, client.bottom);
    POINT corner = toHimetric(POINT{static_cast<int16_t>(fit.width), static_cast<int16_t>(fit.height)}, MM_TEXT);
    target = RECT{0, 0, corner.x, corner.y};
  } else if ((style & OLES_FITTED) == 0) {
    // At its own size, what lies beyond the client area is not printed.
    POINT corner = toHimetric(POINT{client.right, client.bottom}, MM_TEXT);
    // Two strips are cut away, one right of the client width and one below its height. corner.y is
    // negative here, so adding it moves down the page.
    ExcludeClipRect(dc, offset.x + corner.x, offset.y, 32767, -32767);
    ExcludeClipRect(dc, offset.x, offset.y + corner.y, 32767, -32767);
  }
  OffsetRect(&target, offset.x, offset.y);
  CHECKOLESTATUS(OleDraw(node->object, dc, &target, nullptr, 0), node->doc, node, true);
  EndPage(dc);
  EndDoc(dc);
  RestoreDC(dc, saved);
  return 1;
}
