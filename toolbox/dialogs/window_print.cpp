// Window printing and the delay that keeps messages flowing (see pltdll/dialogs.h).
#include <algorithm>
#include <string>

#include "dialogs/printers.h"
#include "pictures/dib.h"
#include "pltdll/dialogs.h"
#include "pltdll/dos.h"
#include "win16.h"

namespace {

// Prints a part of the screen at its physical size on the default printer, and waits while
// messages keep running. PRINTWIN finds the printer, copies the area into a DIB in memory, and
// only then opens the driver's set-up if asked, so that dialog cannot appear in the picture. The
// DIB is then stretched onto one page. ABORTPRINTPROC and KXDELAY both dispatch queued messages,
// the one as the printer's callback, the other until enough ticks have passed.
constexpr size_t kDeviceLine = 121;  // [windows] "device", 120 characters
constexpr size_t kInfoHeader = 40;

// The first three comma-separated parts of [windows] "device"; false when one is missing.
bool defaultDevice(std::string* name, std::string* driver, std::string* port) {
  char line[kDeviceLine] = {};
  // The fallback of bare commas makes a missing key fail like an empty line, at the first part.
  GetProfileString("windows", "device", ",,,", line, sizeof line);
  std::string text = line;
  std::string* parts[] = {name, driver, port};
  size_t at = 0;
  for (std::string* part : parts) {
    if (at > text.size()) return false;
    size_t comma = text.find(',', at);
    *part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    // For a part of blanks alone the search finds nothing and the erase takes it all, so it counts
    // as missing.
    part->erase(0, part->find_first_not_of(' '));
    if (part->empty()) return false;
    // Without a further comma the position goes one past the end as a mark: "A,B" leaves 4 for a
    // length of 3, and the third part fails the check above.
    at = comma == std::string::npos ? text.size() + 1 : comma + 1;
  }
  return true;
}

// A packed DIB (40-byte header, colour table, rows padded to 32 bits) of a part of the screen.
struct ScreenPicture {
  std::string bytes;
  int width = 0, height = 0;
  int bits = 24;
};

bool grabScreen(const RECT& area, ScreenPicture* picture) {
  HDC screen = GetDC(0);
  int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) {
    ReleaseDC(0, screen);
    return false;
  }
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  // GetDIBits needs a bitmap that is not selected into a context, so it is taken out before its
  // bits are read.
  SelectObject(memory, old);
  DeleteDC(memory);
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  int depth = info.bmBitsPixel * info.bmPlanes;
  // Rounds the depth to one a DIB is built with here; a 16-bit screen gives 24, which needs no
  // colour table.
  picture->bits = depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : 24;
  int colours = picture->bits <= 8 ? 1 << picture->bits : 0;
  size_t stride = size_t(pltdll::dibRowBytes(width, picture->bits));
  // Header, table and rows lie in one block: 96 by 48 pixels at 24 bits take 40 + 0 + 288 * 48 =
  // 13864 bytes. The zero fill also leaves the compression field at 0, meaning plain rows.
  picture->bytes.assign(kInfoHeader + colours * 4 + stride * height, '\0');
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(picture->bytes.data());
  header->biSize = kInfoHeader;
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(picture->bits);
  int rows = GetDIBits(screen, bitmap, 0, height, picture->bytes.data() + kInfoHeader + colours * 4,
                       reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  ReleaseDC(0, screen);
  picture->width = width;
  picture->height = height;
  return rows > 0;
}

// The area: the window's client area on the screen (the whole screen for none), narrowed by the
// rectangle's offsets and size, and cut to the screen.
RECT areaToPrint(HWND window, const RECT* rect, int screenWidth, int screenHeight) {
  RECT area{0, 0, static_cast<int16_t>(screenWidth), static_cast<int16_t>(screenHeight)};
  if (window != 0) {
    GetClientRect(window, &area);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&area, origin.x, origin.y);
  }
  int left = area.left, top = area.top, width = area.right - area.left, height = area.bottom - area.top;
  if (rect != nullptr) {
    // Negative offsets count as 0, while the size is still right minus left and bottom minus top.
    left += std::max<int>(rect->left, 0);
    top += std::max<int>(rect->top, 0);
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
  }
  left = std::max(left, 0);
  top = std::max(top, 0);
  // On a screen 1024 wide, a left of 1000 and a width of 100 leave 24. A start beyond the edge
  // gives a negative width, which becomes 0 below, and grabScreen refuses the empty area.
  width = std::min(width, screenWidth - left);
  height = std::min(height, screenHeight - top);
  return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + std::max(width, 0)),
              static_cast<int16_t>(top + std::max(height, 0))};
}

void printPicture(HDC printer, const ScreenPicture& picture, int screenMmX, int screenMmY, int screenX, int screenY) {
  // The physical size: screen millimetres per pixel over the printer's.
  long mmX = GetDeviceCaps(printer, HORZSIZE), mmY = GetDeviceCaps(printer, VERTSIZE);
  long pixelsX = GetDeviceCaps(printer, HORZRES), pixelsY = GetDeviceCaps(printer, VERTRES);
  if (mmX <= 0 || mmY <= 0 || screenX <= 0 || screenY <= 0) return;
  // Pixels become millimetres on the screen and then pixels on the printer: 96 pixels of a
  // 640-pixel, 160 mm screen are 24 mm, or 288 pixels at 2400 over 200 mm. The products are taken
  // in 64 bits because they can exceed 32.
  int width = static_cast<int>(static_cast<long long>(picture.width) * screenMmX * pixelsX / (static_cast<long long>(screenX) * mmX));
  int height = static_cast<int>(static_cast<long long>(picture.height) * screenMmY * pixelsY / (static_cast<long long>(screenY) * mmY));
  const auto* info = reinterpret_cast<const BITMAPINFO*>(picture.bytes.data());
  // Must follow the same rule as grabScreen, since it decides where the rows start behind the
  // colour table.
  int colours = picture.bits <= 8 ? 1 << picture.bits : 0;
  SetStretchBltMode(printer, COLORONCOLOR);
  StretchDIBits(printer, 0, 0, width, height, 0, 0, picture.width, picture.height,
                picture.bytes.data() + kInfoHeader + colours * 4, info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

// Empties the queue without waiting for more. It answers TRUE each time, which tells the printing
// to go on, so a job is never stopped from here.
PLT_API BOOL ABORTPRINTPROC(HDC, int) {
  MSG message;
  while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return TRUE;
}

PLT_API WORD PRINTWIN(HWND window, const RECT* rect, WORD setup) {
  std::string name, driver, port;
  if (!defaultDevice(&name, &driver, &port)) return 0;
  HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  int screenX = GetDeviceCaps(display, HORZRES), screenY = GetDeviceCaps(display, VERTRES);
  int screenMmX = GetDeviceCaps(display, HORZSIZE), screenMmY = GetDeviceCaps(display, VERTSIZE);
  DeleteDC(display);
  ScreenPicture picture;
  // An empty area answers 1, as does a printer that cannot be opened; 0 is kept for a missing
  // default printer and for a set-up that was cancelled or could not run.
  if (!grabScreen(areaToPrint(window, rect, screenX, screenY), &picture)) return 1;
  if (setup != 0 && !pltdll::callDeviceMode(0, driver, name, port)) return 0;
  HDC printer = CreateDC(driver.c_str(), name.c_str(), port.c_str(), nullptr);
  if (printer == 0) return 1;
  SetAbortProc(printer, ABORTPRINTPROC);
  DOCINFO document{};
  document.cbSize = sizeof document;
  document.lpszDocName = "PrintWindow";
  if (StartDoc(printer, &document) > 0) {
    printPicture(printer, picture, screenMmX, screenMmY, screenX, screenY);
    EndPage(printer);
    EndDoc(printer);
  }
  DeleteDC(printer);
  return 1;
}

PLT_API DWORD KXDELAY(DWORD milliseconds) {
  // Turns ticks into milliseconds at 18 ticks a second, so the time moves in steps of 55 or 56.
  auto now = [] { return static_cast<DWORD>(TICKCOUNT() * 1000 / 18); };
  DWORD start = now();
  for (;;) {
    MSG message;
    if (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    } else {
      // Sleeps only when the queue is empty, so waiting messages are handled one after another
      // without a pause.
      PltSleep(1);
    }
    // Checked after each message, so a steady stream of them cannot hold the loop past its time.
    // The answer is the time that really passed, which may be more than was asked.
    DWORD passed = now() - start;
    if (passed >= milliseconds) return passed;
  }
}
