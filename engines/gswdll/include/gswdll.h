// GSWDLL, the chart server, as the core library calls it: a chart is opened, given its values,
// labels and legends, shown in a style and written to the clipboard as a bitmap. The core finds
// these entries by name; the types below are the calls' signatures on both sides.
//
// Our server draws bar (kinds 3, 4), line (6, 7, 10) and area (8) charts of rows x columns values
// (a group of bars per row, one colour per column; style 0x2000 stacks them, 0x1000 stacks them as
// percentages of the row, 0x0800 lays them down), and pies (kinds 1, 2) of a row's values or,
// with one column, of the column, with the layer's GDI into a bitmap of the size GSPictureSize
// gave (480 x 320 without it). Gantt and high-low-close charts (5, 9, 11) are drawn as bars.
// Titles are not drawn (the core never sets them).
#pragma once

#include "wintypes.h"

extern "C" {
// "" and "C": 1, or -1 when the server cannot start.
typedef int16_t (*GSOPENSERVERPROC)(LPCSTR name, LPCSTR mode);
typedef int16_t (*AGOPENPROC)();
typedef void (*AGCLOSEPROC)();
typedef void (*GSCLOSESERVERPROC)();
// Opens a chart window (position, size and scale as five doubles, two words and a name, which
// our server keeps for nothing); a reference, -1 when none can be had.
typedef int16_t (*GSOPENWINPROC)(double x, double y, double width, double height, double scale, int16_t flags,
                                 int16_t mode, LPCSTR name);
// Texts are copied: the caller's arrays may go after the call.
typedef void (*AGLABELSPROC)(int16_t count, LPCSTR* texts);
typedef void (*AGLEGENDPROC)(int16_t count, LPCSTR* texts);
// rows x columns doubles, row after row (copied).
typedef void (*AGAMPPROC)(int16_t rows, int16_t columns, const double* values);
typedef void (*AGDISTPROC)(int16_t rows, const double* values);
typedef void (*AGSHOWPROC)(int16_t kind, int16_t style, int16_t options);
// Draws the shown chart and puts it on the clipboard as CF_BITMAP (the clipboard is emptied
// first); nothing without values.
typedef void (*GSCLIPWRITEPROC)(double x, double y, double width, double height, int16_t format, int16_t mode);
// The size in pixels of the picture of the open chart (the object that will show it), so that
// its text and lines are drawn at the size they are seen; sizes of 0 or less change nothing. An
// entry of our own server, beside the sixteen: the core calls it before GSClipWrite when the
// server has it.
typedef void (*GSPICTURESIZEPROC)(int16_t width, int16_t height);
typedef void (*AGRESETPROC)();
typedef void (*GSCLOSEWINPROC)(int16_t* reference);
typedef void (*AGTITLEPROC)(LPCSTR title);
}

// The chart bitmap's size in pixels when no picture size was given.
constexpr int kChartWidth = 480;
constexpr int kChartHeight = 320;
