// The OLE client's drawing: an object's picture played into a rectangle, and its bounds.
#include "gdi.h"
#include "kernel.h"
#include "ole/ole_internal.h"

PLT_API OLESTATUS OleDraw(LPOLEOBJECT object, HDC hdc, const RECT* bounds, const RECT*, HDC) {
  if (!ole::isObject(object) || object->deleted) return OLE_ERROR_OBJECT;
  if (bounds == nullptr) return OLE_ERROR_ADDRESS;
  if (hdc == 0) return OLE_ERROR_HANDLE;
  const std::vector<BYTE>& bytes = object->rendering.metafile;
  if (bytes.empty()) return OLE_ERROR_BLANK;
  // The picture is stored as bytes, so a metafile handle is built for each draw and must be
  // deleted before returning.
  HMETAFILE picture = PltMetaFileFromBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
  if (picture == 0) return OLE_ERROR_DRAW;
  POINT corners[2] = {{bounds->left, bounds->top}, {bounds->right, bounds->bottom}};
  // The corners must become device units while the caller's mapping is still in force, because the
  // viewport set below is in device units.
  LPtoDP(hdc, corners, 2);
  int saved = SaveDC(hdc);
  SetMapMode(hdc, MM_ANISOTROPIC);
  SetWindowOrg(hdc, 0, 0);
  // One window unit spans the whole viewport: device corners (10,20) and (110,70) give an origin
  // of (10,20) and an extent of 100 by 50.
  SetWindowExt(hdc, 1, 1);
  SetViewportOrg(hdc, corners[0].x, corners[0].y);
  SetViewportExt(hdc, corners[1].x - corners[0].x, corners[1].y - corners[0].y);
  BOOL played = PlayMetaFile(hdc, picture);
  // Undoes the mapping above and whatever state the played records changed.
  RestoreDC(hdc, saved);
  DeleteMetaFile(picture);
  return played ? OLE_OK : OLE_ERROR_DRAW;
}

PLT_API OLESTATUS OleQueryBounds(LPOLEOBJECT object, RECT* bounds) {
  if (!ole::isObject(object) || object->deleted) return OLE_ERROR_OBJECT;
  if (bounds == nullptr) return OLE_ERROR_ADDRESS;
  if (object->rendering.metafile.empty()) return OLE_ERROR_BLANK;
  *bounds = RECT{0, 0, static_cast<int16_t>(object->rendering.width), static_cast<int16_t>(-object->rendering.height)};
  return OLE_OK;
}
