// What the date and time edits share: their class block (notify window, spin button, a 7-byte
// format, a range, -1 for none), creation from the style and the window name, the spin button
// shown by the format's spin flag, the range text, focus at the start, the today/now key, the
// refused Insert key and the steps by Up, Down and the spin button. Each edit gives its own rules.
#pragma once

#include "base/edit_engine.h"
#include "wintypes.h"

namespace pltdll {

struct ClockFieldBlock {
  HWND notify, spin;
  BYTE format[7];
  LONG low, high;    // day numbers or seconds, -1 for none
  SHORT zeroPosted;  // the time edit's re-typed hour
};
using ClockLock = TypedBlockLock<ClockFieldBlock>;

struct ClockFieldKind {
  LONG engineStyle;   // what the engine sees added: overtype and a case
  LONG spinStyle;     // the creation style bit of the spin button
  int spinFlag;       // offset of the spin flag in the format
  void (*initialFormat)(BYTE* format, LONG style);
  void (*now)(const ClockFieldBlock& block, char* out);
  bool (*valid)(const char* text, const BYTE* format);
  bool (*acceptsFormat)(const BYTE* format);
  // Rewrites a text of the old format in the new one.
  void (*reformat)(const BYTE* oldFormat, const BYTE* newFormat, char* text);
  LRESULT (*setText)(HWND hwnd, const char* text);
  LRESULT (*validate)(HWND hwnd, WPARAM index, LPARAM candidate);
  void (*step)(HWND hwnd, int direction);
};

LRESULT clockFieldProc(const ClockFieldKind& kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace pltdll
