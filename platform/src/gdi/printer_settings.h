// The PDF printer's settings: orientation and paper, kept per printer in a profile section named
// after it, merged from DEVMODE blocks, and the page they give.
#pragma once

#include <string>

#include "gdi.h"

namespace gdi {

struct Paper {
  int16_t code;      // DMPAPER_
  const char* name;  // as the set-up dialog lists it
  double widthPt;    // portrait, in points (1/72 in)
  double heightPt;
};
// The papers the PDF printer offers, in the order of its list; `count` receives their number.
const Paper* papers(int* count);
// The paper of a DMPAPER_ code, null for one the printer does not offer.
const Paper* findPaper(int code);

struct PrinterSettings {
  int16_t orientation = DMORIENT_PORTRAIT;
  int16_t paper = DMPAPER_LETTER;
};

// The printer's kept settings; a value missing or not offered reads as the default. profile null
// or empty: WIN.INI.
PrinterSettings readPrinterSettings(const std::string& device, const char* profile);
bool writePrinterSettings(const std::string& device, const char* profile, const PrinterSettings& settings);
// Takes the fields the block marks whose values the printer offers; the others stay.
void mergeDevMode(PrinterSettings& settings, const DEVMODE& mode);
// The whole block for these settings (the device name cut to 31 characters).
void fillDevMode(const PrinterSettings& settings, const std::string& device, DEVMODE* mode);

// The page of these settings: its size in points for the PDF and in device pixels at dpi.
struct PageSize {
  double widthPt = 0, heightPt = 0;
  int width = 0, height = 0;
};
PageSize pageOf(const PrinterSettings& settings, int dpi);

}  // namespace gdi
