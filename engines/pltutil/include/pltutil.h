// PLTUTIL, the report engine of stored reports, as the core library calls it: by ordinal (the
// table PLTORDINALS), with the job block and the request block laid out below, and the two
// messages it sends back to the stored report's menu window.
//
// Our engine lays out the result rows of a stored report (the ".QRS" file: cells separated by TAB,
// rows by CR LF) as a table under the report description file (".PRD", a text of KEY=value lines:
//   TITLE=<heading>            "&1" to "&9" become prompt values asked with message 1115
//   COLUMN=<title>;<width>[;R] one line per column, width in characters, R aligns right
//   ROWS=<rows per page>       default 46
//   TOTAL=<label>;<statement>  a closing line: the label and the first cell of the statement's
//                              answer, asked with message 1115 ("&n" in it become prompt values:
//                              inside single quotes with their quotes doubled, outside them
//                              numbers as they are and other values quoted)
// ), shows one page at a time in the window it is given and prints through PLREPORT's print API
// to the PDF printer. It reads nothing of the ".QFD" file, draws no pictures, fonts or group
// totals of a description, and columns that do not fit the page are cut at its edge.
#pragma once

#include <cstddef>

#include "wintypes.h"

namespace pltutil {

// Messages to the menu window: a page is ready (no parameters); a data request (wParam the
// request block, lParam 0 for a query or the prompt number).
constexpr UINT kPageReady = 1114;   // WM_USER + 90
constexpr UINT kDataRequest = 1115; // WM_USER + 91

// The job block (asked with ordinal 57): its page reference (32-bit), the page handle the caller
// keeps (16-bit), the status the caller writes after each page (0 printed, 1 failed, 2 shown) and
// the current page number (32-bit, counted from 1).
constexpr size_t kJobPageReference = 2, kJobPageHandle = 10, kJobStatus = 50, kJobCurrentPage = 52;
constexpr size_t kJobBlockSize = 56;

// The request block of message 1115. Its two far pointers are host pointers here (pointer width):
// the statement or stored query name; the TAB-separated values of a query (the caller cuts each
// value it takes off the front) or, for a prompt, a buffer of kPromptBufferSize bytes; then the
// 16-bit handle of the answer (a text block the engine frees).
constexpr size_t kRequestText = 56, kRequestValues = kRequestText + sizeof(void*),
                 kRequestAnswer = kRequestValues + sizeof(void*), kRequestBlockSize = kRequestAnswer + 2;
constexpr size_t kPromptBufferSize = 256;

// The ordinals.
enum Ordinal : WORD {
  kPrintPage = 36,        // (100, page reference, 1, caption, page handle, menu window): non-zero when printed
  kDrawPage = 37,         // (scale, page reference, 1, page handle, dc, window)
  kOpenScreenJob = 38,    // (menu, hidden window, description, 0, 0, result file): job, 0 on failure
  kCloseJob = 39,         // (job block)
  kNextPage = 42,         // (job, 0, 1): 0 when there is no further page
  kPrintReport = 48,      // (menu, hidden, description, 0, 0, result, title, 0, 1, 0, count, 1)
  kPrintFromCurrent = 49, // (menu, job block, caption, 0, count, 1)
  kScreenJobMark = 50,    // ()
  kPageBefore = 51,       // (page number, job block bytes, 1): handle of the page before that page
  kJobBlock = 57,         // (): the job block, 0 without a job
  kFirstPage = 58,        // (job block bytes, 1): handle of the first page
  kBeforeJob = 60,        // (1)
};

// The scale of kDrawPage: a percentage, or fit the window, or fit its width.
constexpr int16_t kScaleFitWindow = 0, kScaleFitWidth = -1;

}  // namespace pltutil

extern "C" {
typedef int16_t (*PUPRINTPAGEPROC)(int16_t scale, LONG pageReference, int16_t one, LPCSTR caption, HGLOBAL page,
                                   HWND menu);
typedef int16_t (*PUDRAWPAGEPROC)(int16_t scale, LONG pageReference, int16_t one, HGLOBAL page, HDC dc, HWND window);
typedef HGLOBAL (*PUOPENSCREENJOBPROC)(HWND menu, HWND hidden, LPCSTR description, int16_t, int16_t, LPCSTR result);
typedef int16_t (*PUCLOSEJOBPROC)(HGLOBAL jobBlock);
typedef int16_t (*PUNEXTPAGEPROC)(HGLOBAL job, int16_t, int16_t);
typedef int16_t (*PUPRINTREPORTPROC)(HWND menu, HWND hidden, LPCSTR description, int16_t, int16_t, LPCSTR result,
                                     LPCSTR title, int16_t, int16_t, int16_t, int16_t count, int16_t);
typedef int16_t (*PUPRINTFROMCURRENTPROC)(HWND menu, HGLOBAL jobBlock, LPCSTR caption, int16_t, int16_t count, int16_t);
typedef int16_t (*PUSCREENJOBMARKPROC)();
typedef HGLOBAL (*PUPAGEBEFOREPROC)(LONG page, BYTE* jobBlock, int16_t);
typedef HGLOBAL (*PUJOBBLOCKPROC)();
typedef HGLOBAL (*PUFIRSTPAGEPROC)(BYTE* jobBlock, int16_t);
typedef int16_t (*PUBEFOREJOBPROC)(int16_t);
}
