// The print library's entries that the form model calls. PLREPORT is linked when it is built; until
// then the calls do nothing.
#pragma once

namespace plt {
// Tells the print library the separator of cells in report data text (RP_SETENVIRONMENT).
void tellPrintSeparator(char separator);
}  // namespace plt
