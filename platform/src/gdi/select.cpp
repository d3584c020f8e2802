// SelectObject: pens, brushes, fonts, bitmaps and clip regions into DCs.
#include "gdi_internal.h"

using namespace gdi;

PLT_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DcObject* dc = findDc(hdc);
  Object* o = findObject(object);
  if (!dc || !o) return 0;
  if (o->kind == Kind::Region) return static_cast<HGDIOBJ>(SelectClipRgn(hdc, object));
  if (isRecording(hdc)) {
    if (o->kind == Kind::Bitmap) return 0;
    return recordSelect(hdc, object);
  }
  HANDLE* slot = nullptr;
  switch (o->kind) {
    case Kind::Pen: slot = &dc->s.pen; break;
    case Kind::Brush: slot = &dc->s.brush; break;
    case Kind::Font: slot = &dc->s.font; break;
    case Kind::Bitmap: {
      auto* bm = static_cast<BitmapObject*>(o);
      if (dc->type != DcType::Memory) return 0;
      // A bitmap belongs to one DC at a time; the stock 1x1 bitmap of memory DCs to all of them.
      if (!bm->stock && bm->selectedInto && bm->selectedInto != hdc) return 0;
      if (BitmapObject* old = findBitmap(dc->s.bitmap); old && !old->stock) old->selectedInto = 0;
      if (!bm->stock) bm->selectedInto = hdc;
      slot = &dc->s.bitmap;
      break;
    }
    default:
      return 0;
  }
  HGDIOBJ old = *slot;
  if (old == object) return old;
  swapSelection(*slot, object);
  return old;
}
