// The printer device context of print jobs and reports, made in the orientation they ask for
// through the printer driver's device-mode function, and the orientation put back after a report.
#include <algorithm>
#include <string>

#include "kernel/locked_block.h"
#include "print/print_api.h"

namespace report {
namespace {

using ExtDeviceModeProc = int (*)(HWND, HINSTANCE, LPDEVMODE, LPSTR, LPSTR, LPDEVMODE, LPSTR, WORD);

// The printer's orientation before the last PRINTERCREATEDC changed it.
int16_t rememberedOrientation = DMORIENT_PORTRAIT;

// The driver library of the WIN.INI printer ("<driver>.DRV") with its device-mode function;
// without either, deviceMode is null. The library is freed with the object.
class PrinterDriver {
 public:
  explicit PrinterDriver(const PrinterName& name) : name_(name) {
    library_ = LoadLibrary((std::string(name.driver) + ".DRV").c_str());
    if (library_ < HINSTANCE(32)) return;
    deviceMode_ = reinterpret_cast<ExtDeviceModeProc>(GetProcAddress(library_, "EXTDEVICEMODE"));
  }
  ~PrinterDriver() {
    if (library_ >= HINSTANCE(32)) FreeLibrary(library_);
  }
  PrinterDriver(const PrinterDriver&) = delete;
  PrinterDriver& operator=(const PrinterDriver&) = delete;

  bool hasDeviceMode() const { return deviceMode_ != nullptr; }
  // The size of the driver's device-mode block, never less than a DEVMODE.
  DWORD blockSize(HWND hwnd) {
    int size = call(hwnd, nullptr, nullptr, 0);
    return static_cast<DWORD>(std::max<int>(size, sizeof(DEVMODE)));
  }
  int call(HWND hwnd, LPDEVMODE out, LPDEVMODE in, WORD mode) {
    return deviceMode_(hwnd, library_, out, name_.device, name_.port, in, nullptr, mode);
  }

 private:
  PrinterName name_;
  HINSTANCE library_ = 0;
  ExtDeviceModeProc deviceMode_ = nullptr;
};

// A zero-filled movable DEVMODE block of our own, locked while the object lives and then freed.
class DeviceModeBlock {
 public:
  explicit DeviceModeBlock(DWORD size) : handle_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size)), mode_(handle_) {}
  ~DeviceModeBlock() {
    mode_.unlock();
    if (handle_) GlobalFree(handle_);
  }
  DeviceModeBlock(const DeviceModeBlock&) = delete;
  DeviceModeBlock& operator=(const DeviceModeBlock&) = delete;
  LPDEVMODE mode() const { return mode_.get(); }

 private:
  HGLOBAL handle_;
  platform::LockedBlock<DEVMODE> mode_;
};

// Changes the printer's own settings to the fields of `mode` named by `fields`, the driver given
// `out` as its output block; true when the driver took them.
bool updatePrinter(PrinterDriver& driver, HWND hwnd, LPDEVMODE out, LPDEVMODE mode, DWORD fields) {
  mode->dmFields = fields;
  return driver.call(hwnd, out, mode, DM_MODIFY | DM_UPDATE) == IDOK;
}

}  // namespace

HDC PRINTERCREATEDC(HWND hwnd, bool portrait) {
  PrinterName name = readPrinterName();
  HDC dc = 0;
  PrinterDriver driver(name);
  if (driver.hasDeviceMode()) {
    DWORD size = driver.blockSize(hwnd);
    DeviceModeBlock changed(size), current(size);
    if (changed.mode() && current.mode() && driver.call(hwnd, current.mode(), nullptr, DM_COPY) == IDOK) {
      rememberedOrientation = current.mode()->dmOrientation;
      current.mode()->dmOrientation = portrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
      current.mode()->dmPrintQuality = DMRES_HIGH;
      if (updatePrinter(driver, hwnd, changed.mode(), current.mode(), DM_ORIENTATION | DM_PRINTQUALITY))
        dc = CreateDC(name.driver, name.device, name.port, nullptr);
    } else {
      rememberedOrientation = DMORIENT_PORTRAIT;
    }
  }
  return dc ? dc : CreateDC(name.driver, name.device, name.port, nullptr);
}

void PRINTERRESTORE(HWND hwnd, HDC dc) {
  if (!dc) return;
  PrinterName name = readPrinterName();
  PrinterDriver driver(name);
  if (driver.hasDeviceMode()) {
    DeviceModeBlock restored(driver.blockSize(hwnd));
    if (restored.mode()) {
      restored.mode()->dmOrientation = rememberedOrientation;
      updatePrinter(driver, hwnd, nullptr, restored.mode(), DM_ORIENTATION);
    }
  }
  DeleteDC(dc);
}

}  // namespace report
