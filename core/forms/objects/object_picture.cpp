// The picture of a copied object for the clipboard (see object_picture.h).
#include "forms/objects/object_picture.h"

#include "forms/paint/twips_render.h"
#include "model/form_record.h"
#include "model/object_groups.h"
#include "model/running_form_hooks.h"

using namespace plt;
using namespace plt::forms;

// Draws one object, or the members of a group selection, into a memory bitmap and hands that to
// the clipboard. The record is read first in a short-lived view, and an unused index or empty size
// ends the call before the clipboard is opened. The program reaches it through the hook set below.
void RENDEROBJECTTOCLIPBOARD(HWND formWindow, HGLOBAL record, int index) {
  RECT rect;
  WORD kind;
  {
    FormView form(record);
    if (!form.valid() || !form.inUse(index)) return;
    rect = form.object(index).rect();
    kind = form.object(index).kind();
  }
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0 || !OpenClipboard(formWindow)) return;
  PrintTask& options = printTask();
  options.text = true;
  options.graphics = true;
  options.patternRule = false;
  HDC windowDc = GetDC(formWindow);
  HDC memory = CreateCompatibleDC(windowDc);
  HBITMAP bitmap = CreateCompatibleBitmap(windowDc, width, height);
  ReleaseDC(formWindow, windowDc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, width, height, WHITENESS);
  SetMapMode(memory, MM_ANISOTROPIC);
  SetViewportOrg(memory, 0, 0);
  // The object's corner maps to pixel 0,0 and 1440 units to one logical inch, so at 96 dpi 15
  // units make a pixel.
  SetWindowOrg(memory, twipsAcross(rect.left), twipsDown(rect.top));
  SetWindowExt(memory, 1440, 1440);
  SetViewportExt(memory, GetDeviceCaps(memory, LOGPIXELSX), GetDeviceCaps(memory, LOGPIXELSY));
  if (kind == kKindGroupSelect) {
    for (WORD member : groupMembers(record, index)) {
      int at = OBJECTINDEXFROMID(record, member);
      if (at >= 0) DRAWONEOBJECT(record, memory, at);
    }
  } else {
    DRAWONEOBJECT(record, memory, index);
  }
  // The bitmap must leave the device context before it is handed over or deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  // On success the clipboard owns the bitmap, so it is deleted only on failure.
  if (SetClipboardData(CF_BITMAP, bitmap) == 0) DeleteObject(bitmap);
  CloseClipboard();
}

namespace {

const bool kPictureHookRegistered = [] {
  runningFormHooks().renderObjectPicture = RENDEROBJECTTOCLIPBOARD;
  return true;
}();

}  // namespace
