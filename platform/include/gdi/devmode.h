// Printer device modes: the DEVMODE block of Windows 3.1 printer drivers and the entries of the
// layer's PDF printer driver.
//
// The PDF printer's driver is the module "PDF": LoadLibrary("PDF.DRV") answers the layer itself,
// whose EXTDEVICEMODE and DEVICEMODE are the driver's device-mode entries. A printer's settings
// (orientation and paper size) are kept in a profile section named after the printer's device name
// ("[PDF Printer]" in WIN.INI, or in the profile EXTDEVICEMODE is given), keys "Orientation"
// (DMORIENT_ code) and "PaperSize" (DMPAPER_ code); without them a printer prints portrait on
// Letter paper. CreateDC and CreateIC of a printer take these settings, then the fields that their
// DEVMODE (initData) marks; the page size, HORZRES / VERTRES, HORZSIZE / VERTSIZE and
// GETPHYSPAGESIZE follow them. The resolution is always 300 dpi: dmPrintQuality reads DMRES_HIGH
// and changes to it are ignored.
#pragma once

#include <cstddef>

#include "types.h"

#define CCHDEVICENAME 32
#define DM_SPECVERSION 0x030A

// dmFields: which fields of the block carry a value.
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

// The papers the PDF printer offers.
#define DMPAPER_LETTER 1      // 8 1/2 x 11 in
#define DMPAPER_LEGAL 5       // 8 1/2 x 14 in
#define DMPAPER_EXECUTIVE 7   // 7 1/4 x 10 1/2 in
#define DMPAPER_A3 8          // 297 x 420 mm
#define DMPAPER_A4 9          // 210 x 297 mm
#define DMPAPER_A5 11         // 148 x 210 mm
#define DMPAPER_B5 13         // 182 x 257 mm

#define DMRES_DRAFT (-1)
#define DMRES_LOW (-2)
#define DMRES_MEDIUM (-3)
#define DMRES_HIGH (-4)

// The modes of EXTDEVICEMODE, combined; 0 asks for the size of the block.
#define DM_UPDATE 1  // write the settings back as the printer's own
#define DM_COPY 2    // copy the settings into the output block
#define DM_PROMPT 4  // show the set-up dialog
#define DM_MODIFY 8  // take the marked fields of the input block first
#define DM_OUT_DEFAULT DM_UPDATE
#define DM_OUT_BUFFER DM_COPY
#define DM_IN_PROMPT DM_PROMPT
#define DM_IN_BUFFER DM_MODIFY

// The Windows 3.1 layout: 68 bytes, 16-bit integers (dmDriverExtra bytes of the driver follow;
// the PDF printer has none).
typedef struct tagDEVMODE {
  char dmDeviceName[CCHDEVICENAME];
  UINT dmSpecVersion;
  UINT dmDriverVersion;
  UINT dmSize;
  UINT dmDriverExtra;
  DWORD dmFields;
  int16_t dmOrientation;
  int16_t dmPaperSize;
  int16_t dmPaperLength;  // tenths of a millimetre
  int16_t dmPaperWidth;   // tenths of a millimetre
  int16_t dmScale;
  int16_t dmCopies;
  int16_t dmDefaultSource;
  int16_t dmPrintQuality;
  int16_t dmColor;
  int16_t dmDuplex;
  int16_t dmYResolution;
  int16_t dmTTOption;
} DEVMODE, *LPDEVMODE;
static_assert(sizeof(DEVMODE) == 68 && offsetof(DEVMODE, dmFields) == 40 && offsetof(DEVMODE, dmOrientation) == 44,
              "the Windows 3.1 DEVMODE layout");

// The PDF printer's device-mode function. mode 0 answers the size of its block. Otherwise the
// settings start as the printer's own (read from profile, WIN.INI when null); DM_MODIFY takes the
// valid values of the fields `in` marks; DM_PROMPT shows the set-up dialog owned by hwnd (Cancel
// answers IDCANCEL and changes nothing); DM_COPY fills `out`; DM_UPDATE keeps the settings as the
// printer's. Answers IDOK, IDCANCEL, or -1 without a device name or with a block missing for the mode.
PLT_API int EXTDEVICEMODE(HWND hwnd, HINSTANCE driver, LPDEVMODE out, LPSTR device, LPSTR port, LPDEVMODE in,
                          LPSTR profile, WORD mode);
// The printer's set-up dialog; the settings chosen become the printer's. TRUE after OK, FALSE after
// Cancel.
PLT_API BOOL DEVICEMODE(HWND hwnd, HINSTANCE driver, LPSTR device, LPSTR port);
