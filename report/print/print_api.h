// The print API's internals shared by the print job and the report run (the entries are in
// plreport.h).
#pragma once

#include "plreport.h"
#include "win16.h"

namespace report {

// The cell separator set by RP_SETENVIRONMENT (";" at load).
char cellSeparator();
// The dialog procedure of a cancel or progress box: TRUE for WM_INITDIALOG; any WM_COMMAND sets
// aborted and answers TRUE; FALSE otherwise.
BOOL cancelBoxMessage(UINT msg, bool& aborted);
// An abort procedure: while not aborted, hands waiting messages to the box (when it takes them)
// or dispatches them; answers TRUE while not aborted.
BOOL pumpUntilAborted(const bool& aborted, HWND box);

// The module's instance, for its dialogs and strings.
HINSTANCE moduleInstance();

// Copies cell n (from 0) of a line into out (at most size - 1 characters, NUL-terminated) and
// answers its length. Cells end at TAB or the cell separator; the line at NUL or CR. Leading and
// trailing blanks are left out; a cell past the line's end is empty.
int readCell(int n, const char* line, char* out, int size);

// A printer DC for the WIN.INI [windows] "device" printer, portrait or landscape; 0 on failure.
// A driver with a device-mode function ("EXTDEVICEMODE" of "<driver>.DRV") has the printer's own
// orientation changed (and its print quality set to high) for every program, the orientation it
// had remembered; without one the DC keeps the printer's settings.
HDC PRINTERCREATEDC(HWND hwnd, bool portrait);
// Puts back the orientation the last PRINTERCREATEDC remembered, then deletes dc; nothing without a dc.
void PRINTERRESTORE(HWND hwnd, HDC dc);

// The description of the device default font with its height in twips: the stock font describes
// itself in screen pixels, which would print it a few twips high on a printer.
LOGFONT deviceFontInTwips();

// WIN.INI [windows] "device" split into device, driver and port (blanks after commas skipped).
struct PrinterName {
  char device[160] = {};
  char driver[160] = {};
  char port[160] = {};
};
PrinterName readPrinterName();

// The print job's state, for tests: the number of defined fonts and columns.
int printFontCount();
int printColumnCount();

}  // namespace report
