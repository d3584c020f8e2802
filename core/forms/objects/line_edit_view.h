// The view side of the LINEDIT window: its record in window word 0, the twips device context with
// the control's font, measuring, the caret, horizontal scrolling, painting and the mouse position.
#pragma once

#include "forms/objects/line_edit.h"
#include "kernel/locked_block.h"
#include "win16.h"

namespace plt::forms::lineedit {

// The record of the window, locked for the lifetime of the object; null when the window has none.
struct RecordLock : platform::LockedBlock<LineEditRecord> {
  explicit RecordLock(HWND window) : platform::LockedBlock<LineEditRecord>(HGLOBAL(GetWindowWord(window, 0))) {}
};

// A device context of the window (or the given one) in the twips mapping with the control's font
// selected; a font made for this use alone is deleted with it.
class TwipsDC {
 public:
  TwipsDC(HWND window, const LineEditRecord& r, HDC given = 0);
  ~TwipsDC();
  TwipsDC(const TwipsDC&) = delete;
  TwipsDC& operator=(const TwipsDC&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != 0; }
  // Width in twips of `count` characters of the shown text from `first`.
  int extent(const LineEditRecord& r, int first, int count) const;
  int textHeight() const { return metrics_.tmHeight; }
  int overhang(const LineEditRecord& r) const { return r.font.lfItalic ? metrics_.tmOverhang : 0; }
  POINT toPixels(int x, int y) const;
  int toTwipsX(int pixels) const;

 private:
  HWND window_;
  HDC dc_ = 0;
  bool own_ = false;
  HFONT madeFont_ = 0;
  HGDIOBJ oldFont_ = 0;
  TEXTMETRIC metrics_{};
};

// Sets the context to 1440 logical units per inch.
void setTwipsMapping(HDC dc);
// The font of the description from the task's table of five, made and entered when missing; 0 when
// the table is full.
HFONT sharedFont(const LOGFONT& font);
// The margin of the record in twips (0 without an inner margin).
int marginOf(const LineEditRecord& r);
// The text drawn for the record: the password mask for password fields.
const char* shownText(const LineEditRecord& r);

// The caret by the record: scrolls the view when the caret left it, then (with the focus) makes
// and places the caret.
void placeCaret(HWND window, LineEditRecord& r);
// Brings the caret into view, the first visible character chosen by how it left the view.
void scrollToCaret(HWND window, LineEditRecord& r);
// Recounts the last visible character of the view.
void measureView(HWND window, LineEditRecord& r);
void paint(HWND window, LineEditRecord& r);
void eraseBackground(HWND window, const LineEditRecord& r, HDC dc);
// The number of characters after the first visible one at client x (pixels).
int charactersBefore(HWND window, const LineEditRecord& r, int x);

}  // namespace plt::forms::lineedit
