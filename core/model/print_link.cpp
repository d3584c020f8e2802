// Calls into PLREPORT, resolved when the library is linked (see print_link.h).
#include "model/print_link.h"

#include "wintypes.h"

extern "C" __attribute__((weak)) void RP_SETENVIRONMENT(char separator);

namespace plt {
void tellPrintSeparator(char separator) {
  if (RP_SETENVIRONMENT != nullptr) RP_SETENVIRONMENT(separator);
}
}  // namespace plt
