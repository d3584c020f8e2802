// The default printer as WIN.INI keeps it, its contexts and details, and the printer set-up
// dialog (see pltdll/dialogs.h).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/startup.h"
#include "dialogs/list_items.h"
#include "dialogs/printers.h"
#include "pltdll/dialogs.h"
#include "win16.h"

namespace pltdll {
namespace {

// Reads the printers and the default one from WIN.INI, hands out contexts and a fixed-layout
// record for the default, and runs the dialog that changes it. The list box carries the dialog's
// only state: printerItems builds "name on port" strings, selectedPrinter takes them apart again,
// and the OK and set-up actions look the driver up anew by name. The exported calls keep nothing
// between them, so each reads the profile again. A default name without a [Devices] entry counts
// as no printer.
constexpr size_t kDeviceEntry = 101;      // a [Devices] entry, 100 characters
constexpr size_t kDefaultDevice = 81;     // [windows] "Device", 80 characters
constexpr size_t kDeviceNames = 401;      // the key names of [Devices]
constexpr size_t kPortsEntry = 150;       // a [PrinterPorts] entry, 149 characters
constexpr size_t kPortLength = 8;
constexpr int kMaxPorts = 20;
constexpr size_t kSelectedItem = 80;
constexpr int kPrinterList = 201;
constexpr int kOkButton = 100;
constexpr int kCancelButton = 101;
constexpr int kSetupButton = 200;
constexpr char kOn[] = " on ";

std::string trimmed(std::string text) {
  size_t first = text.find_first_not_of(" \t");
  // Text of blanks and tabs alone gives an empty string; once a first character is found the last
  // one exists too, so the length below cannot wrap.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The items of the list: "name on port", one per port in [PrinterPorts] under Windows 3.0, else
// one per printer with its [Devices] port.
std::vector<std::string> printerItems() {
  std::vector<std::string> items;
  char names[kDeviceNames] = {};
  // A null key asks for all the key names of the section, each ending in a zero, which is the form
  // the loop below walks.
  int length = GetProfileString("Devices", nullptr, "", names, sizeof names);
  if (length <= 0) {
    MSGBOX("Cannot Find Devices in win.ini", "", MB_OK);
    return items;
  }
  DWORD version = GetVersion();
  bool windows30 = LOWORD(version) == 3 && HIWORD(version) == 0;
  for (const char* name = names; *name != '\0' && name < names + length; name += std::strlen(name) + 1) {
    PrinterEntry entry;
    // A key whose entry is empty has no driver to load, so it gets no item.
    if (!readPrinterEntry(name, &entry)) continue;
    if (!windows30) {
      items.push_back(std::string(name) + kOn + entry.port);
      continue;
    }
    char ports[kPortsEntry] = {};
    GetProfileString("PrinterPorts", name, "", ports, sizeof ports);
    std::string text = ports;
    // The driver before the first comma is skipped. In "HPPCL5A,LPT1:,15,45" field 1 is "LPT1:",
    // fields 2 and 3 are the timeouts, and field 4 would be the next port.
    size_t at = text.find(',');
    for (int count = 0, field = 1; at != std::string::npos; ++field) {
      size_t next = text.find(',', at + 1);
      std::string part = trimmed(text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
      at = next;
      if (field % 3 != 1 || part.empty()) continue;  // driver, port, two timeouts, port, ...
      // The count starts again for each printer and leaves out empty ports; the 21st port brings
      // the message and drops the rest of this printer's ports only.
      if (++count > kMaxPorts) {
        MSGBOX("Maximum number of [PrinterPorts] exceeded", "Printer Setup", MB_OK);
        break;
      }
      items.push_back(std::string(name) + kOn + part.substr(0, kPortLength));
    }
  }
  return items;
}

// The selected item's printer name and port; false when nothing is selected.
bool selectedPrinter(HWND dialog, std::string* name, std::string* port) {
  HWND list = GetDlgItem(dialog, kPrinterList);
  LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) return false;
  std::string item = trimmed(listItem(list, static_cast<int>(selected)).substr(0, kSelectedItem - 1));
  // "HP LaserJet III on LPT1:" has the separator at 15, so the name is the first 15 characters and
  // the port starts at 19. Without a separator the whole item is the name and the port is empty.
  size_t on = item.find(kOn);
  *name = item.substr(0, on);
  *port = on == std::string::npos ? std::string() : item.substr(on + std::strlen(kOn));
  return true;
}

// Makes the highlighted printer the default: "Epson FX-80 on COM1:" is written as "Epson
// FX-80,EPSON9,COM1:", the port coming from the item and the driver from [Devices]. With no
// selection or no such entry WIN.INI stays as it was.
void choosePrinter(HWND dialog) {
  std::string name, port;
  if (!selectedPrinter(dialog, &name, &port)) return;
  PrinterEntry entry;
  if (!readPrinterEntry(name.c_str(), &entry)) return;
  WriteProfileString("windows", "device", (name + "," + entry.driver + "," + port).c_str());
}

// The driver's own set-up dialog through its DEVICEMODE; what it answered, 0 when it could not run.
void runDriverSetup(HWND dialog) {
  // Works on the highlighted printer, which need not be the default; the default in WIN.INI
  // changes only through OK.
  std::string name, port;
  if (!selectedPrinter(dialog, &name, &port)) return;
  PrinterEntry entry;
  if (!readPrinterEntry(name.c_str(), &entry)) return;
  callDeviceMode(dialog, entry.driver, name, port);
}

void fillDialog(HWND dialog) {
  HOURGLASSON();
  HWND list = GetDlgItem(dialog, kPrinterList);
  for (const std::string& item : printerItems()) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  PrinterEntry current;
  std::string name = defaultPrinterName();
  if (!name.empty() && readPrinterEntry(name.c_str(), &current)) {
    std::string wanted = name + kOn + current.port;
    // Searching from -1 covers the whole list. If no item begins with this text nothing is
    // selected, and OK then writes nothing.
    SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wanted.c_str()));
  }
  HOURGLASSOFF();
  SetFocus(GetDlgItem(dialog, kSetupButton));
}

}  // namespace

std::string defaultPrinterName() {
  char device[kDefaultDevice] = {};
  GetProfileString("windows", "Device", "", device, sizeof device);
  std::string text = device;
  return trimmed(text.substr(0, text.find(',')));
}

bool readPrinterEntry(const char* name, PrinterEntry* entry) {
  char text[kDeviceEntry] = {};
  GetProfileString("Devices", name, "", text, sizeof text);
  std::string value = text;
  if (value.empty()) return false;
  // The entry is filled only once a value is found, so a caller's entry is untouched on false.
  // Without a comma the whole value is the driver and the port is empty.
  size_t comma = value.find(',');
  entry->driver = trimmed(value.substr(0, comma));
  entry->port = comma == std::string::npos ? std::string() : trimmed(value.substr(comma + 1));
  return true;
}

BOOL callDeviceMode(HWND window, const std::string& driver, const std::string& name, const std::string& port) {
  std::string file = driver + ".DRV";
  HINSTANCE library = LoadLibrary(file.c_str());
  // Values below 32 are error codes and not handles, so this path has nothing to free.
  if (library < HINSTANCE(32)) {
    std::string text = "Cannot load the printer driver " + file;
    MSGBOX(text.c_str(), "", MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  using DeviceMode = BOOL (*)(HWND, HINSTANCE, LPSTR, LPSTR);
  auto deviceMode = reinterpret_cast<DeviceMode>(GetProcAddress(library, "DEVICEMODE"));
  BOOL answer = FALSE;
  if (deviceMode == nullptr) {
    MSGBOX("getproc", "", MB_OK);
  } else {
    // DEVICEMODE takes writable strings, so it gets copies and the caller's constant ones cannot
    // change.
    std::string device = name, output = port;
    answer = deviceMode(window, library, device.data(), output.data());
  }
  // Reached with or without a DEVICEMODE entry, so each successful load is matched by one release.
  FreeLibrary(library);
  return answer;
}

}  // namespace pltdll

using namespace pltdll;

namespace {

// Answers 0 without trying the driver when there is no usable default printer; otherwise the
// caller owns the context and has to delete it.
HDC defaultPrinterContext(bool informationOnly) {
  std::string name = defaultPrinterName();
  PrinterEntry entry;
  if (name.empty() || !readPrinterEntry(name.c_str(), &entry)) return 0;
  const char* port = entry.port.c_str();
  return informationOnly ? CreateIC(entry.driver.c_str(), name.c_str(), port, nullptr)
                         : CreateDC(entry.driver.c_str(), name.c_str(), port, nullptr);
}

// Takes at most width - 1 characters and always ends them with a zero. The width must be at least
// 1, or width - 1 would wrap round.
void copyField(LPSTR to, const std::string& text, size_t width) {
  size_t n = std::min(text.size(), width - 1);
  text.copy(to, n);
  to[n] = '\0';
}

}  // namespace

PLT_API HDC PRINTERGETDC() { return defaultPrinterContext(false); }
PLT_API HDC PRINTERGETIC() { return defaultPrinterContext(true); }

PLT_API WORD PRINTERGETDETAILS(LPSTR details) {
  if (details == nullptr) return 0;
  std::string name = defaultPrinterName();
  PrinterEntry entry;
  if (name.empty() || !readPrinterEntry(name.c_str(), &entry)) return 0;
  // The caller's buffer must hold kPrinterDetailsSize bytes. Three zero-ended strings lie in it at
  // 0 (up to 49 characters), 50 (up to 8) and 59 (the rest), and clearing it first leaves zeros
  // behind each of them.
  std::memset(details, 0, kPrinterDetailsSize);
  copyField(details, name, 50);
  copyField(details + 50, entry.driver, 9);
  copyField(details + 59, entry.port, kPrinterDetailsSize - 59);
  return 1;
}

PLT_API BOOL PRINTSETUP(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      fillDialog(dialog);
      return FALSE;  // the focus is set
    case WM_COMMAND:
      // The control's id is compared with the whole of wParam; the notification code comes in
      // lParam, which is not read.
      switch (wParam) {
        case kOkButton:
          // The choice has to be read before the dialog ends, as it exists only in the list box.
          // The answer is 1 even when nothing was selected.
          choosePrinter(dialog);
          EndDialog(dialog, 1);
          return TRUE;
        case kSetupButton:
          runDriverSetup(dialog);
          return TRUE;
        case kCancelButton: case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

PLT_API SHORT DLGPRINTERSETUP(HWND owner) {
  if (libraryInstance() == 0) return 0;
  // Only OK ends the dialog with 1, so a cancel and a dialog that could not be created both answer
  // 0.
  return static_cast<SHORT>(DialogBox(libraryInstance(), "PrintSetup", owner, PRINTSETUP) == 1 ? 1 : 0);
}
