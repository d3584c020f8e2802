// The version the layer reports, as Windows 3.1 in enhanced mode on DOS 5.
#include "kernel.h"

PLT_API DWORD GetVersion() {
  return MAKELONG(0x0A03, 0x0500);
}
