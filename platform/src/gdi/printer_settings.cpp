// The PDF printer's settings (see printer_settings.h).
#include "gdi/printer_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "kernel.h"

namespace gdi {

namespace {

// Reads, writes and checks the orientation and paper of a PDF printer and converts them to a page
// size. Settings come from a profile through readPrinterSettings, may be changed by mergeDevMode,
// and end in pageOf for a DC or in fillDevMode for a caller's block. Both ways in accept a paper
// only if kPapers lists it, which the ways out build on.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Sizes are portrait and in points. Inch papers are exact, as 8.5 * 72 = 612; metric ones are
// computed, so A4 is about 595.28 by 841.89. Letter has to stay in the list because pageOf falls
// back to it.
const Paper kPapers[] = {
    {DMPAPER_LETTER, "Letter 8 1/2 x 11 in", 612, 792},
    {DMPAPER_LEGAL, "Legal 8 1/2 x 14 in", 612, 1008},
    {DMPAPER_EXECUTIVE, "Executive 7 1/4 x 10 1/2 in", 522, 756},
    {DMPAPER_A3, "A3 297 x 420 mm", 297 * kPointsPerMm, 420 * kPointsPerMm},
    {DMPAPER_A4, "A4 210 x 297 mm", 210 * kPointsPerMm, 297 * kPointsPerMm},
    {DMPAPER_A5, "A5 148 x 210 mm", 148 * kPointsPerMm, 210 * kPointsPerMm},
    {DMPAPER_B5, "B5 182 x 257 mm", 182 * kPointsPerMm, 257 * kPointsPerMm},
};

constexpr char kOrientationKey[] = "Orientation";
constexpr char kPaperKey[] = "PaperSize";

bool validOrientation(int value) { return value == DMORIENT_PORTRAIT || value == DMORIENT_LANDSCAPE; }

// The device name is the section. A null or empty profile means WIN.INI, and writeInt makes the
// same choice, so values are read from where they were written.
int readInt(const std::string& device, const char* key, int fallback, const char* profile) {
  return profile && *profile ? GetPrivateProfileInt(device.c_str(), key, fallback, profile)
                             : GetProfileInt(device.c_str(), key, fallback);
}

bool writeInt(const std::string& device, const char* key, int value, const char* profile) {
  std::string text = std::to_string(value);
  return profile && *profile ? WritePrivateProfileString(device.c_str(), key, text.c_str(), profile)
                             : WriteProfileString(device.c_str(), key, text.c_str());
}

// DEVMODE lengths are in tenths of a millimetre: 792 points are 279.4 mm, giving 2794. The largest
// listed side, 420 mm, gives 4200 and fits 16 bits.
int16_t tenthsOfMm(double points) { return static_cast<int16_t>(std::lround(points / kPointsPerMm * 10)); }

}  // namespace

const Paper* papers(int* count) {
  *count = static_cast<int>(std::size(kPapers));
  // The array is static, so the pointer stays good for the whole run and is not to be freed.
  return kPapers;
}

const Paper* findPaper(int code) {
  for (const Paper& paper : kPapers)
    if (paper.code == code) return &paper;
  return nullptr;
}

PrinterSettings readPrinterSettings(const std::string& device, const char* profile) {
  PrinterSettings settings;
  // The struct's defaults serve as fallback for a missing key, and they also stay when a stored
  // value fails the checks below.
  int orientation = readInt(device, kOrientationKey, settings.orientation, profile);
  int paper = readInt(device, kPaperKey, settings.paper, profile);
  if (validOrientation(orientation)) settings.orientation = static_cast<int16_t>(orientation);
  if (findPaper(paper)) settings.paper = static_cast<int16_t>(paper);
  return settings;
}

bool writePrinterSettings(const std::string& device, const char* profile, const PrinterSettings& settings) {
  // Both values are written before the results are combined, so a failure of the first does not
  // skip the second.
  bool orientation = writeInt(device, kOrientationKey, settings.orientation, profile);
  bool paper = writeInt(device, kPaperKey, settings.paper, profile);
  return orientation && paper;
}

void mergeDevMode(PrinterSettings& settings, const DEVMODE& mode) {
  if ((mode.dmFields & DM_ORIENTATION) && validOrientation(mode.dmOrientation)) settings.orientation = mode.dmOrientation;
  if ((mode.dmFields & DM_PAPERSIZE) && findPaper(mode.dmPaperSize)) settings.paper = mode.dmPaperSize;
}

void fillDevMode(const PrinterSettings& settings, const std::string& device, DEVMODE* mode) {
  std::memset(mode, 0, sizeof *mode);
  // One byte is left over, and the memset above has already made it the terminator.
  size_t n = std::min(device.size(), sizeof mode->dmDeviceName - 1);
  std::memcpy(mode->dmDeviceName, device.data(), n);
  mode->dmSpecVersion = DM_SPECVERSION;
  mode->dmDriverVersion = 0x0100;
  mode->dmSize = sizeof *mode;
  mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_PRINTQUALITY;
  mode->dmOrientation = settings.orientation;
  mode->dmPaperSize = settings.paper;
  // Needs a paper from kPapers, as the entry is used directly; readPrinterSettings and
  // mergeDevMode yield no other. Length and width stay those of the portrait sheet even in
  // landscape, which dmOrientation alone expresses.
  const Paper* paper = findPaper(settings.paper);
  mode->dmPaperLength = tenthsOfMm(paper->heightPt);
  mode->dmPaperWidth = tenthsOfMm(paper->widthPt);
  mode->dmScale = 100;
  mode->dmCopies = 1;
  mode->dmPrintQuality = DMRES_HIGH;
}

PageSize pageOf(const PrinterSettings& settings, int dpi) {
  const Paper* paper = findPaper(settings.paper);
  if (!paper) paper = findPaper(DMPAPER_LETTER);
  PageSize page;
  bool landscape = settings.orientation == DMORIENT_LANDSCAPE;
  // Landscape swaps the sides before rounding. A4 at 300 dpi is 2480 by 3508 pixels in portrait
  // and 3508 by 2480 in landscape.
  page.widthPt = landscape ? paper->heightPt : paper->widthPt;
  page.heightPt = landscape ? paper->widthPt : paper->heightPt;
  page.width = static_cast<int>(std::lround(page.widthPt * dpi / 72.0));
  page.height = static_cast<int>(std::lround(page.heightPt * dpi / 72.0));
  return page;
}

}  // namespace gdi
