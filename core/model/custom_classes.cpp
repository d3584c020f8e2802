// Custom control classes as far as the form model uses them (see custom_classes.h). No library
// is loaded yet, so the class table stays empty and every lookup answers "unknown".
#include "model/custom_classes.h"

namespace plt {
bool customClassAt(int16_t, CustomClassInfo*) { return false; }
}  // namespace plt

WORD LOADCUSTOMCONTROLS() { return 1; }

WORD RELEASECUSTOMCONTROLS() { return 1; }

int16_t FINDCUSTOMCLASS(LPCSTR) { return -1; }

int16_t FINDCURRENTCUSTOMCLASS() { return -1; }
