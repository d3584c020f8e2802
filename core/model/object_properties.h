// Drawing properties of objects, read and changed one at a time: alignment, fill pattern and
// colour, pen, text colour, fonts and the two halves of the frame style word, all in the object's
// StyleRecord (a data field's value font and colour in its second style record). A setter repaints
// the object only when the value changed and the object is not hidden while the form runs.
// Operations take the form window and the object's index; a negative index means no object.
#pragma once

#include "gdi/types.h"
#include "wintypes.h"

// Colour numbers of GETOBJECTCOLOR and SETOBJECTCOLORBYINDEX.
constexpr WORD kColorFill = 0;
constexpr WORD kColorText = 1;
constexpr WORD kColorLine = 2;
constexpr WORD kColorValue = 3;

// Repaints the object's rectangle (its window for a windowed kind; an input box gives its text
// back to its data and loses its window, so that the form paints it).
void REDRAWOBJECT(HWND formWindow, int index);
// The old alignment (the given value for a negative index).
WORD SETOBJECTALIGNMENT(HWND formWindow, int index, WORD alignment);
void SETOBJECTFILLPATTERN(HWND formWindow, int index, WORD pattern, BOOL repaint);
void SETOBJECTFILLPATTERNREDRAW(HWND formWindow, int index, WORD pattern);
// The old fill colour (the given one when unchanged or for no object).
COLORREF SETOBJECTFILLCOLORWINDOW(HWND formWindow, int index, COLORREF color);
COLORREF SETOBJECTFILLCOLOR(HWND formWindow, int index, WORD colorLow, WORD colorHigh);
// Colour 0xFFFFFFFF keeps the colour, a width below 0 keeps the width; a new width 0 makes the pen
// style 5 (no line), any other width solid.
void SETOBJECTPEN(HWND formWindow, int index, COLORREF color, int width, BOOL repaint);
void SETOBJECTPENREDRAW(HWND formWindow, int index, WORD colorLow, WORD colorHigh, int width);
// The value flag selects a data field's value colour. Input boxes are never repainted here.
COLORREF SETOBJECTTEXTCOLOR(HWND formWindow, int index, COLORREF color, BOOL value);
COLORREF SETOBJECTTEXTCOLORPLAIN(HWND formWindow, int index, COLORREF color);
// 0 fill, 1 text, 2 line, 3 a data field's value colour (the text colour of other kinds); the
// form's background for a negative index with number 0; -1 otherwise or without a block.
LONG GETOBJECTCOLOR(HWND formWindow, int index, WORD number);
// The designer's colour commands: a negative index with number 0 sets the form's background.
COLORREF SETOBJECTCOLORBYINDEX(HWND formWindow, int index, WORD number, COLORREF color, BOOL repaint);
// Copies the object's font (a data field's value font with the value flag); 0 for no object.
WORD GETOBJECTFONT(HWND formWindow, int index, LOGFONT* font, BOOL value);
namespace plt {
// The body of the designer's font command: the font (height in twips) becomes the object's font (a
// data field's value font with the value flag) and a control showing text gets the cached font.
// An input box takes the font and its height becomes one input line in it. Repaints when asked.
void applyFontToObject(HWND formWindow, int index, const LOGFONT& font, bool value, bool repaint);
}  // namespace plt

// The designer's font command: the designer's current font becomes the object's font (a data
// field's value font with the value flag) as applyFontToObject does; an input box has its
// selection marks redrawn around the change. APPLYOBJECTFONTREDRAW repaints the object.
void APPLYOBJECTFONT(HWND formWindow, int index, BOOL value, BOOL repaint);
void APPLYOBJECTFONTREDRAW(HWND formWindow, int index, BOOL value);
// The designer's name for SETOBJECTALIGNMENT.
WORD SETOBJECTALIGNMENTREDRAW(HWND formWindow, int index, WORD alignment);
// The class cursor of the window's class becomes the core library's cursor `id` (the tool
// cursors have the ids of the object kinds; 28, 91 and 92 are the running form's). An id the
// library does not hold leaves the class cursor alone. SETCLASSCURSOR2 is the designer's twin.
void SETCLASSCURSOR(HWND window, WORD id);
void SETCLASSCURSOR2(HWND window, WORD id);

// Sets the low (high flag clear) or high half of the frame style.
void SETOBJECTSTYLEHALF(HWND formWindow, int index, WORD value, BOOL high, BOOL repaint);
