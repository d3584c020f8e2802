// The file a table cell names, drawn by the twips renderer (see twips_render.h): texts only while
// the text option is on, pictures only while the graphics option is on.
#include "forms/paint/shapes_paint.h"
#include "forms/paint/twips_render.h"
#include "model/content_files.h"
#include "model/object_data.h"

using namespace plt;
using namespace plt::forms;

void DRAWFILEINRENDER(HDC dc, LPCSTR fileName, const RECT* rect, COLORREF textColor) {
  PrintTask& options = printTask();
  ContentFileKind kind = contentFileKind(fileName);
  if (kind == ContentFileKind::kMetafile || kind == ContentFileKind::kBitmap) options.pictureMet = true;
  if (kind == ContentFileKind::kText) {
    if (options.text) drawTextFile(dc, fileName, rect, textColor);
    return;
  }
  if (!options.graphics) return;
  if (kind == ContentFileKind::kMetafile) {
    HGLOBAL picture = _READMETAFILEFILE(fileName);
    if (picture == 0) return;
    playMetafilePicture(dc, *rect, picture);  // the rectangle goes to device points there
    FREEOBJECTDATA(picture, 0, kDataMetafile);
  } else if (kind == ContentFileKind::kBitmap) {
    DWORD picture = readBitmapFile(fileName);
    if (picture == 0) return;
    DRAWBITMAPSCALED(dc, LOWORD(picture), HIWORD(picture), rect->left, rect->top, rect->right - rect->left,
                     rect->bottom - rect->top, TRUE, SRCCOPY);
    FREEOBJECTDATA(LOWORD(picture), HIWORD(picture), kDataBitmap);
  }
}
