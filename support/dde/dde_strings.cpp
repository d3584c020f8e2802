// GETDDESTRING of both editions. The German edition is built with PLDDE_GERMAN defined; its texts
// are the spreadsheet's row-column notation and the command names of the German programs. The
// commands begin with the capital O-umlaut, code page 1252 byte 0xD6 (the German "Datei-Oeffnen" and "Oeffnen" commands),
// which makes the longest text 18 characters.
#include <cstring>

#include "pldde.h"

namespace {

#ifdef PLDDE_GERMAN
constexpr const char* kTexts[] = {"z1s1:z100s100", "\\Doc", "[Datei\xD6" "ffnen \"%s\"]", "[\xD6" "ffnen(\"%s\""};
#else
constexpr const char* kTexts[] = {"r1c1:r100c100", "\\Doc", "[FileOpen \"%s\"]", "[OPEN(\"%s\""};
#endif

}  // namespace

PLT_API SHORT GETDDESTRING(SHORT kind, LPSTR buffer) {
  if (kind < DDE_SPREADSHEET_RANGE || kind > DDE_SHEET_OPEN || !buffer) return 0;
  std::strcpy(buffer, kTexts[kind - DDE_SPREADSHEET_RANGE]);
  return 1;
}
