// Shared core routines (see shared_routines.h).
#include "model/shared_routines.h"

#include <cstring>

#include "kernel/locked_block.h"
#include "model/gdi_cache.h"
#include "model/le_bytes.h"
#include "win16.h"

namespace {

// Copies `path` into `buffer` cut after its last "\" (nothing when it has none), then appends `name`.
void directoryPlus(const char* path, const char* name, char* buffer) {
  const char* slash = std::strrchr(path, '\\');
  // The backslash is kept: for "C:\APP\RUN.EXE" it stands at index 6, so 7 characters are copied
  // and the name follows directly.
  size_t keep = slash != nullptr ? static_cast<size_t>(slash - path + 1) : 0;
  std::memmove(buffer, path, keep);
  std::strcpy(buffer + keep, name);
}

}  // namespace

WORD HUGECOPY(void* destination, const void* source, DWORD count) {
  std::memcpy(destination, source, count);
  // A count of 70000 returns 4464, so the result does not tell the full length for large blocks.
  return LOWORD(count);
}

DWORD HUGESTRLEN(const char* text) { return static_cast<DWORD>(std::strlen(text)); }

BYTE HUGEBYTEAT(const void* pointer, WORD offset) { return static_cast<const BYTE*>(pointer)[offset]; }

const char* TEXTLINEPTR(int32_t line, const char* text, HGLOBAL lineIndex) {
  if (line <= 0) return text;
  if (lineIndex != 0) {
    platform::LockedBlock<const uint8_t> locked(lineIndex);
    const uint8_t* index = locked.get();
    if (index == nullptr) return text;
    DWORD size = GlobalSize(lineIndex);
    // A block too small for the 6-byte head counts as an index of no lines, which gives the start
    // of the text.
    DWORD lines = size >= 6 ? plt::getU32(index, 0) : 0;
    // Only the entries that the block really holds count.
    DWORD held = size >= 6 ? (size - 6) / 6 : 0;
    if (lines > held) lines = held;
    const char* result = text;
    auto entry = [&](DWORD n) { return index + 6 + (n - 1) * 6; };
    if (static_cast<DWORD>(line) <= lines) {
      result = text + plt::getU32(entry(line), 0);
    } else if (lines > 0) {
      // Past the last line, the result is that line's offset plus its length: 40 and 12 give 52.
      result = text + plt::getU32(entry(lines), 0) + plt::getU16(entry(lines), 4);
    }
    return result;
  }
  const char* p = text;
  // Line n starts after n - 1 breaks. A line beyond the text ends the walk at the NUL, so the
  // caller gets an empty string and not a null pointer.
  for (int32_t breaks = 0; breaks < line - 1 && *p != '\0';) {
    if (*p == '\r') {
      ++breaks;
      ++p;
      if (*p == '\n') ++p;
    } else {
      ++p;
    }
  }
  return p;
}

COLORREF COLORINDEXTORGB(int number) {
  // The values are in COLORREF order, with red in the low byte: number 1 is red and number 3 is
  // blue.
  static const COLORREF kColors[15] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xFFFFFF, 0x808080,
                                       0x000080, 0x008000, 0x800000, 0x008080, 0x808000, 0x800080, 0xC0C0C0};
  return number >= 1 && number <= 15 ? kColors[number - 1] : 0;
}

HBRUSH PATTERNBRUSHFROMBITMAP(HINSTANCE instance, LPCSTR bitmapName, COLORREF first, COLORREF second) {
  HBITMAP pattern = LoadBitmap(instance, bitmapName);
  if (pattern == 0) return 0;
  HDC screen = GetDC(0);
  HDC source = CreateCompatibleDC(screen);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP coloured = CreateCompatibleBitmap(screen, 8, 8);
  HBRUSH brush = 0;
  if (source != 0 && target != 0 && coloured != 0) {
    HGDIOBJ oldSource = SelectObject(source, pattern);
    HGDIOBJ oldTarget = SelectObject(target, coloured);
    // A monochrome source paints its 0 pixels in the text colour and its 1 pixels in the background.
    SetTextColor(target, first);
    SetBkColor(target, second);
    BitBlt(target, 0, 0, 8, 8, source, 0, 0, SRCCOPY);
    // Both bitmaps are taken out of their contexts before the brush is made from one and both are
    // deleted; a bitmap still selected cannot be deleted.
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    brush = CreatePatternBrush(coloured);
  }
  if (coloured != 0) DeleteObject(coloured);
  if (target != 0) DeleteDC(target);
  if (source != 0) DeleteDC(source);
  ReleaseDC(0, screen);
  DeleteObject(pattern);
  return brush;
}

int FONTLINEHEIGHT(HWND window, const LOGFONT* font) {
  // Without a cached font the context's default font is measured, so a height still comes back.
  HFONT cached = GETCACHEDGDIOBJECT(font, kCacheFont);
  HDC dc = GetDC(window);
  HGDIOBJ old = cached != 0 ? SelectObject(dc, cached) : 0;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // The font leaves the context before it goes back to the cache, which may then drop it.
  if (cached != 0) SelectObject(dc, old);
  ReleaseDC(window, dc);
  if (cached != 0) RELEASECACHEDGDIOBJECT(cached, kCacheFont);
  // A character height of 16, a border of 1 and a dialog base height of 16 give 16 + 2 + 4 = 22.
  return metrics.tmHeight + 2 * GetSystemMetrics(SM_CYBORDER) + HIWORD(GetDialogBaseUnits()) / 4;
}

void MODULEDIRFILE(HWND window, LPCSTR fileName, LPSTR buffer) {
  char program[120] = {};
  HINSTANCE instance = window != 0 ? GetWindowWord(window, GWW_HINSTANCE) : 0;
  // A null window, or one without an instance, falls back to the program's own instance.
  if (instance == 0) instance = PltProgramInstance();
  GetModuleFileName(instance, program, sizeof program);
  directoryPlus(program, fileName, buffer);
}

void TEMPFILEPATH(HWND, LPCSTR prefix, LPSTR buffer) {
  char name[144] = {};
  // With a unique number of 0 the call also creates the file. Only its directory is wanted, so the
  // file is deleted again.
  GetTempFileName(GetTempDrive(0), prefix, 0, name);
  if (name[0] != '\0') DosDelete(name);
  // The unique part of the name is dropped, so calls with the same prefix and temporary directory
  // give the same path.
  directoryPlus(name, prefix, buffer);
}

WORD HASFILEEXTENSION(LPCSTR path) {
  const char* last = path;
  for (const char* p = path; *p != '\0'; ++p) {
    // Each separator restarts the component, so a dot in a directory does not count: "C:\A.B\FILE"
    // gives 0.
    if (*p == '\\' || *p == ':') last = p + 1;
  }
  return std::strchr(last, '.') != nullptr ? 1 : 0;
}
