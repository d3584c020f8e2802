// The gauge control kxGauge (also KxProGauge): a thermometer with a coloured column, a scale and
// optionally a title box above (style 0x0001) and a value box below (style 0x0010). The program
// drives it through the exports; the control takes no input.
#pragma once

#include "wintypes.h"

constexpr LONG kGaugeTitleBox = 0x0001;
constexpr LONG kGaugeValueBox = 0x0010;

PLT_API LRESULT GAUGEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Stores the range (a position above the new maximum becomes the maximum) and repaints; the
// record handle, or 0 for an invalid window or one without record.
PLT_API HGLOBAL GAUGESETRANGE(HWND hwnd, SHORT minimum, SHORT maximum);
PLT_API HGLOBAL GAUGEGETRANGE(HWND hwnd, SHORT* minimum, SHORT* maximum);
// The previous position, or 0 (nothing changed) for an invalid window or a position above the maximum.
PLT_API SHORT GAUGESETPOS(HWND hwnd, SHORT position);
// Stores the position into *position and returns it; 0 for an invalid window.
PLT_API SHORT GAUGEGETPOS(HWND hwnd, SHORT* position);
// Each colour other than 0 replaces its own; 1, or 0 for an invalid window.
PLT_API SHORT GAUGESETCOLORS(HWND hwnd, COLORREF background, COLORREF body, COLORREF column, COLORREF fourth);
// Trims the title in place (white space, then at most 49 characters), stores and draws it. Answers
// the previous title, kept in the gauge until its next title change, or null for an invalid window.
PLT_API LPCSTR GAUGESETTITLE(HWND hwnd, LPSTR title);
