// The PDF printer's settings (see printer_settings.h).
#include "gdi/printer_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "kernel.h"

namespace gdi {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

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

bool ValidOrientation(int value) { return value == DMORIENT_PORTRAIT || value == DMORIENT_LANDSCAPE; }

int ReadInt(const std::string& device, const char* key, int fallback, const char* profile) {
  return profile && *profile ? GetPrivateProfileInt(device.c_str(), key, fallback, profile)
                             : GetProfileInt(device.c_str(), key, fallback);
}

bool WriteInt(const std::string& device, const char* key, int value, const char* profile) {
  std::string text = std::to_string(value);
  return profile && *profile ? WritePrivateProfileString(device.c_str(), key, text.c_str(), profile)
                             : WriteProfileString(device.c_str(), key, text.c_str());
}

int16_t TenthsOfMm(double points) { return static_cast<int16_t>(std::lround(points / kPointsPerMm * 10)); }

}  // namespace

const Paper* Papers(int* count) {
  *count = static_cast<int>(std::size(kPapers));
  return kPapers;
}

const Paper* FindPaper(int code) {
  for (const Paper& paper : kPapers)
    if (paper.code == code) return &paper;
  return nullptr;
}

PrinterSettings ReadPrinterSettings(const std::string& device, const char* profile) {
  PrinterSettings settings;
  int orientation = ReadInt(device, kOrientationKey, settings.orientation, profile);
  int paper = ReadInt(device, kPaperKey, settings.paper, profile);
  if (ValidOrientation(orientation)) settings.orientation = static_cast<int16_t>(orientation);
  if (FindPaper(paper)) settings.paper = static_cast<int16_t>(paper);
  return settings;
}

bool WritePrinterSettings(const std::string& device, const char* profile, const PrinterSettings& settings) {
  bool orientation = WriteInt(device, kOrientationKey, settings.orientation, profile);
  bool paper = WriteInt(device, kPaperKey, settings.paper, profile);
  return orientation && paper;
}

void MergeDevMode(PrinterSettings& settings, const DEVMODE& mode) {
  if ((mode.dmFields & DM_ORIENTATION) && ValidOrientation(mode.dmOrientation)) settings.orientation = mode.dmOrientation;
  if ((mode.dmFields & DM_PAPERSIZE) && FindPaper(mode.dmPaperSize)) settings.paper = mode.dmPaperSize;
}

void FillDevMode(const PrinterSettings& settings, const std::string& device, DEVMODE* mode) {
  std::memset(mode, 0, sizeof *mode);
  size_t n = std::min(device.size(), sizeof mode->dmDeviceName - 1);
  std::memcpy(mode->dmDeviceName, device.data(), n);
  mode->dmSpecVersion = DM_SPECVERSION;
  mode->dmDriverVersion = 0x0100;
  mode->dmSize = sizeof *mode;
  mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_PRINTQUALITY;
  mode->dmOrientation = settings.orientation;
  mode->dmPaperSize = settings.paper;
  const Paper* paper = FindPaper(settings.paper);
  mode->dmPaperLength = TenthsOfMm(paper->heightPt);
  mode->dmPaperWidth = TenthsOfMm(paper->widthPt);
  mode->dmScale = 100;
  mode->dmCopies = 1;
  mode->dmPrintQuality = DMRES_HIGH;
}

PageSize PageOf(const PrinterSettings& settings, int dpi) {
  const Paper* paper = FindPaper(settings.paper);
  if (!paper) paper = FindPaper(DMPAPER_LETTER);
  PageSize page;
  bool landscape = settings.orientation == DMORIENT_LANDSCAPE;
  page.widthPt = landscape ? paper->heightPt : paper->widthPt;
  page.heightPt = landscape ? paper->widthPt : paper->heightPt;
  page.width = static_cast<int>(std::lround(page.widthPt * dpi / 72.0));
  page.height = static_cast<int>(std::lround(page.heightPt * dpi / 72.0));
  return page;
}

}  // namespace gdi
