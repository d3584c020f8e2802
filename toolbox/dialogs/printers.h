// The default printer and the printers WIN.INI lists, shared by the library's printer services.
#pragma once

#include <string>

#include "wintypes.h"

namespace pltdll {
// A [Devices] entry: the driver's file name without extension and the port.
struct PrinterEntry {
  std::string driver;
  std::string port;
};
// The first comma-separated part of [windows] "Device" (80 characters read), trimmed.
std::string defaultPrinterName();
// The [Devices] entry of the printer (100 characters read); false when it has none.
bool readPrinterEntry(const char* name, PrinterEntry* entry);
// Loads the driver library (its name with ".DRV") and calls its DEVICEMODE set-up with the
// window, the library, the printer's name and the port; what it answered, FALSE when the
// library or its DEVICEMODE is missing (after a message box).
BOOL callDeviceMode(HWND window, const std::string& driver, const std::string& name, const std::string& port);
}  // namespace pltdll
