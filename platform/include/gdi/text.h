// GDI and USER text output: fonts realized through fontconfig and FreeType, strings in code page
// 1252. Widths answered by GetTextExtent and GetCharWidth are the advances used when drawing, so
// measured and drawn text always agree.
#pragma once

#include "types.h"

// TextOut places the text by the DC's SetTextAlign (TA_TOP: y is the top of the character cell).
// In OPAQUE mode the cell is first filled with the background colour.
PLT_API BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
// rect may be null unless ETO_OPAQUE or ETO_CLIPPED is given; dx (may be null) gives each
// character's advance in logical units.
PLT_API BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count,
                        const int16_t* dx);
// Extent of a string as MAKELONG(width, height), logical units.
PLT_API DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);
PLT_API BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size);
PLT_API BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
// Advances of the characters first..last into widths (last - first + 1 entries).
PLT_API BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int16_t* widths);
// Copies the selected font's face name (at most size bytes with the NUL); answers its length.
PLT_API int GetTextFace(HDC hdc, int size, LPSTR face);
// Spreads `extra` logical units over `breaks` break characters of the next text output.
PLT_API int SetTextJustification(HDC hdc, int extra, int breaks);

// Tab stops: `tabs` in logical units from `tabOrigin`; no tabs means every 8 average characters;
// one tab means stops at multiples of it. Both answer MAKELONG(width, height) of the text.
PLT_API LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tabCount,
                           const int16_t* tabs, int tabOrigin);
PLT_API DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tabCount, const int16_t* tabs);

// Formats text into rect by the DT_ flags; answers the height of the text drawn (logical units).
// count -1 means a NUL-terminated string. With DT_CALCRECT nothing is drawn and rect's right and
// bottom are set to the text's extent.
PLT_API int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);

// Draws text (or what `output` draws) grayed: through a memory bitmap, every other pixel of the
// output kept in the brush's colour. output may be null (then data is the text).
typedef BOOL(CALLBACK* GRAYSTRINGPROC)(HDC hdc, LPARAM data, int count);
PLT_API BOOL GrayString(HDC hdc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count, int x,
                        int y, int width, int height);

// Calls `callback` for each face the layer maps (face 0) or for the sizes of one face. Answers the
// callback's last result.
typedef int(CALLBACK* FONTENUMPROC)(const LOGFONT* font, const TEXTMETRIC* metrics, int fontType,
                                    LPARAM data);
PLT_API int EnumFonts(HDC hdc, LPCSTR face, FONTENUMPROC callback, LPARAM data);
