// Start-up and release entries of the host interface: _INITSYS, _INTERNATIONAL,
// _RELEASEALLRESOURCES (see host_interface.h).
#include <cstring>

#include "pltdll/housekeeping.h"
#include "model/custom_classes.h"
#include "model/gdi_cache.h"
#include "model/host_interface.h"
#include "plreport.h"
#include "win16.h"

namespace {

// Held once for all tasks, as the designer's rulers show it.
const char* g_rulerUnit = "in";

constexpr WORD kNewObjectPattern = 42;

// The designer keys, read in edit mode only, in this order.
void readDesignerSettings(const char* section, plt::HostSettings& s) {
  s.fidGen = GetProfileInt(section, "FidGen", 0);
  s.debug = GetProfileInt(section, "Debug", 0);
  s.toolBox = GetProfileInt(section, "ToolBox", 1);
  s.customToolBox = GetProfileInt(section, "CustomToolBox", 1);
  s.rulers = GetProfileInt(section, "Rulers", 0);
  s.snap = GetProfileInt(section, "Snap", 1);
  s.rulerUnit = GetProfileInt(section, "RulerUnit", 0);
  g_rulerUnit = s.rulerUnit == 0 ? "in" : "cm";
  // The current spacing serves as the default, so a missing key leaves it unchanged.
  s.horzSpacing = GetProfileInt(section, "HorzSpacing", s.horzSpacing);
  s.vertSpacing = GetProfileInt(section, "VertSpacing", s.vertSpacing);
}

// First character of a WIN.INI [intl] text, or the default's.
char intlCharacter(const char* key, const char* fallback) {
  // Room for three characters and the terminator. An entry that is present but empty gives '\0',
  // not the default.
  char buffer[4] = {};
  GetProfileString("intl", key, fallback, buffer, sizeof buffer);
  return buffer[0];
}

}  // namespace

namespace plt {

void setFieldSeparator(char separator) {
  task().fieldSeparator = separator;
  RP_SETENVIRONMENT(separator);
}

const char* rulerUnitText() { return g_rulerUnit; }

bool rulerInCentimetres() { return lstrcmpi(g_rulerUnit, "cm") == 0; }

// Writes the task's setting and the shared text together; changing one alone would let the two
// disagree. The text changes for the other tasks too.
void setRulerUnit(bool centimetres) {
  task().settings.rulerUnit = centimetres ? 1 : 0;
  g_rulerUnit = centimetres ? "cm" : "in";
}

}  // namespace plt

// The application name and edit mode must be set beforehand, as they choose the profile section
// and whether the designer keys are read. The result is a LoadLibrary error code below 32, or else
// whatever LOADCUSTOMCONTROLS returns.
PLT_API WORD _INITSYS(HWND hostWindow) {
  PLT_ENTRY(0);
  plt::TaskState& state = plt::task();
  state.designer.fillPattern = kNewObjectPattern;

  HDC dc = GetDC(hostWindow);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  state.screen.charWidth = static_cast<WORD>(metrics.tmAveCharWidth);
  state.screen.lineHeight = static_cast<WORD>(metrics.tmHeight + metrics.tmExternalLeading);
  state.screen.dpiX = static_cast<WORD>(GetDeviceCaps(dc, LOGPIXELSX));
  state.screen.dpiY = static_cast<WORD>(GetDeviceCaps(dc, LOGPIXELSY));
  // The high word is the system font's height. With a height of 16 and a border of 1 the row is 16
  // + 4 + 2 = 22 pixels.
  int base = HIWORD(GetDialogBaseUnits());
  state.screen.dialogRowHeight = static_cast<WORD>(base + base / 4 + 2 * GetSystemMetrics(SM_CYBORDER));
  ReleaseDC(hostWindow, dc);

  const char* section = state.host.appName;
  if (state.run.editMode != 0) readDesignerSettings(section, state.settings);
  state.settings.sThousand = GetProfileInt(section, "sthousand", 0);
  state.settings.stripTableBlanks = GetProfileInt(section, "STRIPTABLEBLANKS", 1);

  _INTERNATIONAL(state.intl.bytes);

  if (state.nvctl == 0) {
    state.nvctl = LoadLibrary("NVCTL.DLL");
    // Win16 LoadLibrary reports failure as a value below 32; the custom controls are then not
    // loaded by this call.
    if (state.nvctl < 32) return state.nvctl;
  }
  return LOADCUSTOMCONTROLS();
}

// Fills the caller's record at fixed byte offsets from the [intl] section. It also resets the
// task's field separator to a semicolon, so a separator chosen earlier must be set again
// afterwards.
PLT_API void _INTERNATIONAL(LPBYTE record) {
  PLT_ENTRY_VOID();
  namespace f = plt::intl_field;
  plt::setFieldSeparator(';');
  record[f::kListSeparator] = static_cast<BYTE>(intlCharacter("sList", ","));
  record[f::kDecimal] = static_cast<BYTE>(intlCharacter("sDecimal", "."));
  record[f::kDateSeparator] = static_cast<BYTE>(intlCharacter("sDate", "/"));
  plt::putU16(record, f::kDateOrder, GetProfileInt("intl", "iDate", 0));
  record[f::kTimeSeparator] = static_cast<BYTE>(intlCharacter("sTime", ":"));
  plt::putU16(record, f::kTimeFormat, GetProfileInt("intl", "iTime", 0));
  GetProfileString("intl", "s1159", "am", reinterpret_cast<LPSTR>(record + f::kAmText), f::kDesignatorWidth);
  GetProfileString("intl", "s2359", "pm", reinterpret_cast<LPSTR>(record + f::kPmText), f::kDesignatorWidth);
}

PLT_API void _RELEASEALLRESOURCES() {
  PLT_ENTRY_VOID();
  plt::releaseGdiCaches();
  TOOLBOXFREEALLDLLS();
  RELEASECUSTOMCONTROLS();
  plt::TaskState& state = plt::task();
  // Values below 32 are no library handles and must not be freed. Clearing the field makes a later
  // _INITSYS load the library again.
  if (state.nvctl >= 32) {
    FreeLibrary(state.nvctl);
    state.nvctl = 0;
  }
}
