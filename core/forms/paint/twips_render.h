// The twips object renderer: a form's objects drawn again on any device context in a mapping of
// 1440 logical units per inch, so that an object keeps its size in inches (printers, clipboard
// pictures). Object rectangles, pen widths, column widths and the small insets are screen pixels,
// converted to twips with the screen's resolution; font heights are twips already. Windowed kinds
// are drawn as simple pictures of themselves.
//
// What is drawn follows the task's renderer options, which each caller sets right before drawing:
// texts follow the text option alone; frames, boxes, fills of controls, bitmap pictures and 3-D
// frames follow the graphics option, except that shapes with their fills, the fill of every framed
// rectangle, the boxes of check boxes and radio buttons, scroll bars, metafile pictures and the
// grey frame of an empty picture box are always drawn. With the pattern rule option the plain
// sides of frames go to the printer as DRAWPATTERNRECT escapes.
#pragma once

#include <string>

#include "win16.h"

namespace plt::forms {

// The task-wide renderer options and the state of a form print job (one per task).
struct PrintTask {
  bool text = true;
  bool graphics = true;
  bool patternRule = false;
  bool pictureMet = false;  // a table cell named a picture file during the drawing
  bool cancelled = false;
  bool failed = false;
  HWND cancelBox = 0;
};
PrintTask& printTask();

// How a drawer places a shape (51 to 54) and its text: as the clipboard picture does (the pen
// drawing, text over the whole rectangle), as form printing does (rectangles by the frame
// painter, text inside the pen, prefixes shown) or as object printing does (text moved in across).
enum class ShapeLayout { plain, formPrint, objectPrint };

// Screen pixels to twips, across and down, with the screen's resolution.
int twipsAcross(int pixels);
int twipsDown(int pixels);
// An object rectangle in screen pixels as twips.
RECT twipsRect(const RECT& pixels);
// The caption strip of list boxes and tables: SM_CYCAPTION + 1 screen pixels, in twips.
int captionStripHeight();
// The name centred on one line of the strip in the ANSI variable font (its height times 20),
// transparent, while texts are on.
void drawCaptionText(HDC dc, const std::string& name, const RECT& strip);

// Draws object `index` of the form into `twips` on a context in a twips mapping; false for the
// kinds that draw nothing (58 group select, 500 menu item, 559 panel, 580 group) and bad indexes.
bool drawObjectTwips(HDC dc, HGLOBAL record, int index, const RECT& twips, ShapeLayout layout);
// The table drawer (kind 56) with the table's slot at `index`.
void drawTableTwips(HDC dc, HGLOBAL record, int index, const RECT& twips);

}  // namespace plt::forms

// MM_ANISOTROPIC, origins (0, 0), window extent (1440, 1440), viewport extent the context's
// LOGPIXELSX and LOGPIXELSY.
void SETTWIPSMAPPING(HDC dc);
// Draws object `index` of the form on a context already in a twips mapping.
void DRAWONEOBJECT(HGLOBAL record, HDC dc, int index);
// Draws the file a table cell names into the twips rectangle as DRAWFILEINRECT does, under the
// renderer's options: a ".TXT" file is read only while the text option is on, a picture file
// (".WMF", ".BMP", ".PCX") only while the graphics option is on, bitmaps through DRAWBITMAPSCALED
// keeping their proportions. Any picture file name sets the picture-met flag, drawn or not.
void DRAWFILEINRENDER(HDC dc, LPCSTR fileName, const RECT* rect, COLORREF textColor);
// A device bitmap with its palette (the default palette when 0) into the twips rectangle; its own
// size is its size in screen pixels as twips. With keepAspect never enlarged, scaled down and
// centred. The bitmap goes through a packed DIB whatever the target's depth. Nothing without a
// bitmap or when the DIB cannot be made.
void DRAWBITMAPSCALED(HDC dc, HBITMAP bitmap, HPALETTE palette, int x, int y, int width, int height,
                      BOOL keepAspect, DWORD rop);
