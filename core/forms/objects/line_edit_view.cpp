// The LINEDIT window's view: record access, the twips context, fonts, caret, scrolling, painting
// and the mouse position (see line_edit_view.h).
#include "forms/objects/line_edit_view.h"

#include <cstring>

#include "model/task_state.h"

namespace plt::forms {

// Measures, scrolls and paints a control's text and places its caret, working in twips. Every
// routine that measures builds a TwipsDC, which sets the mapping and selects the font for as long
// as it lives. The visible range in the record links them: measuring and painting derive
// lastVisible from firstVisible, scrolling moves firstVisible, and the mouse position is counted
// from it. placeCaret measures first, scrolls if it must and then builds the system caret. Fonts,
// margin, password mask and insert mode come from the one state that the controls of a task share.
LineEditTask& lineEditTask() { return task().lineEdits.get<LineEditTask>(); }

namespace lineedit {
namespace {

constexpr int kTwipsPerInch = 1440;

// Only the fields compared here tell two table entries apart; face names match regardless of case.
bool sameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
         a.lfPitchAndFamily == b.lfPitchAndFamily && lstrcmpi(a.lfFaceName, b.lfFaceName) == 0;
}

int clientWidthTwips(HWND window, const TwipsDC& dc) {
  RECT client;
  GetClientRect(window, &client);
  return dc.toTwipsX(client.right - client.left);
}

// How many characters from the first visible one fit into the width.
int fittingCount(const LineEditRecord& r, const TwipsDC& dc, int width) {
  // Counts whole characters only, measuring the run from the first visible one each time.
  int n = 0;
  while (r.firstVisible + n < r.length && dc.extent(r, r.firstVisible, n + 1) <= width) ++n;
  return n;
}

int availableWidth(HWND window, const LineEditRecord& r, const TwipsDC& dc) {
  return clientWidthTwips(window, dc) - marginOf(r);
}

}  // namespace

void setTwipsMapping(HDC dc) {
  // The extents take effect only in a mapping mode that honours them, so the mode comes first. At
  // 96 pixels per inch one pixel is 15 twips.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, kTwipsPerInch, kTwipsPerInch);
  SetViewportExt(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
}

// The table owns the handles, so users must not delete them. An answer of 0, for a full table or a
// failed creation, makes TwipsDC create a font for each use.
HFONT sharedFont(const LOGFONT& font) {
  LineEditTask& state = lineEditTask();
  for (int i = 0; i < state.fontCount; ++i) {
    if (sameFont(state.fonts[i].font, font)) return state.fonts[i].handle;
  }
  if (state.fontCount >= LineEditTask::kFontEntries) return 0;
  HFONT made = CreateFontIndirect(&font);
  if (made == 0) return 0;
  state.fonts[state.fontCount++] = LineEditTask::FontEntry{font, made};
  return made;
}

int marginOf(const LineEditRecord& r) { return (r.border & kLineEditNoMargin) != 0 ? 0 : lineEditTask().margin; }

const char* shownText(const LineEditRecord& r) {
  // The mask is indexed with the text's own positions, so it must reach as far as the text can.
  return inputType(r.flags) == kInputPassword ? lineEditTask().passwordMask : r.text;
}

TwipsDC::TwipsDC(HWND window, const LineEditRecord& r, HDC given) : window_(window), dc_(given) {
  if (dc_ == 0) {
    dc_ = GetDC(window);
    own_ = true;
  }
  if (dc_ == 0) return;
  setTwipsMapping(dc_);
  HFONT font = r.fontHandle;
  // Only a font made here is remembered in madeFont_ and deleted later; a shared one is left
  // alone.
  if (font == 0) font = madeFont_ = CreateFontIndirect(&r.font);
  if (font != 0) oldFont_ = SelectObject(dc_, font);
  // Must follow the font selection, or the metrics would describe the previous font.
  GetTextMetrics(dc_, &metrics_);
}

TwipsDC::~TwipsDC() {
  if (dc_ == 0) return;
  // The old font goes back first, because GDI must not delete an object that is still selected.
  // The mapping is reset as well, since a given context lives on with its owner.
  if (oldFont_ != 0) SelectObject(dc_, oldFont_);
  if (madeFont_ != 0) DeleteObject(madeFont_);
  SetMapMode(dc_, MM_TEXT);
  if (own_) ReleaseDC(window_, dc_);
}

int TwipsDC::extent(const LineEditRecord& r, int first, int count) const {
  if (count <= 0 || first < 0 || first >= kLineEditTextSize) return 0;
  // Keeps the measured run within the first 255 characters of the text or mask.
  if (first + count > kLineEditMaxLength) count = kLineEditMaxLength - first;
  return LOWORD(GetTextExtent(dc_, shownText(r) + first, count));
}

POINT TwipsDC::toPixels(int x, int y) const {
  POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  LPtoDP(dc_, &p, 1);
  return p;
}

int TwipsDC::toTwipsX(int pixels) const {
  POINT p{static_cast<int16_t>(pixels), 0};
  DPtoLP(dc_, &p, 1);
  return p.x;
}

void measureView(HWND window, LineEditRecord& r) {
  TwipsDC dc(window, r);
  if (!dc) return;
  int n = fittingCount(r, dc, availableWidth(window, r, dc));
  // At least one character counts as visible even when none fits, so lastVisible never falls below
  // firstVisible. With firstVisible 4 and three fitting, it becomes 6.
  r.lastVisible = static_cast<int16_t>(r.firstVisible + (n > 1 ? n : 1) - 1);
}

void scrollToCaret(HWND window, LineEditRecord& r) {
  TwipsDC dc(window, r);
  if (!dc) return;
  int available = availableWidth(window, r, dc);
  bool leftToTheRight = r.caret > r.lastVisible;
  // A caret just behind the last fitting character needs no scrolling while the text up to it
  // still fits.
  if (leftToTheRight && !r.selActive && dc.extent(r, r.firstVisible, r.caret - r.firstVisible) <= available) return;
  // Leaving on the right puts the caret about two thirds into the view, otherwise one third, so
  // text stays visible on both sides. Of 3000 twips, up to 2000 or 1000 lie before the caret.
  int share = leftToTheRight ? available * 2 / 3 : available / 3;
  int first = r.caret;
  while (first > 0 && dc.extent(r, first - 1, r.caret - first + 1) <= share) --first;
  if (dc.extent(r, first, r.caret - first) > available || first == r.caret) {
    first = r.caret;
    // In insert mode the character just before the caret stays in view.
    if (lineEditTask().modes.insert && leftToTheRight && first > 0) --first;
  }
  if (first == r.firstVisible) return;
  r.firstVisible = static_cast<int16_t>(first);
  int n = fittingCount(r, dc, available);
  r.lastVisible = static_cast<int16_t>(r.firstVisible + (n > 1 ? n : 1) - 1);
  InvalidateRect(window, nullptr, TRUE);
  // Paints at once, so that placeCaret sets its caret on the scrolled text.
  UpdateWindow(window);
}

void placeCaret(HWND window, LineEditRecord& r) {
  const LineEditModes& modes = lineEditTask().modes;
  // An edit may have changed the widths, so lastVisible is renewed before the caret is compared
  // with it.
  measureView(window, r);
  // In insert mode the caret may stand behind the last visible character. In overwrite mode it
  // covers a character, which must itself be visible unless the caret is at the text's end.
  if (r.caret < r.firstVisible || r.caret > r.lastVisible + 1 ||
      (!modes.insert && r.caret == r.lastVisible + 1 && r.caret < r.length)) {
    scrollToCaret(window, r);
  }
  if (GetFocus() != window) return;
  TwipsDC dc(window, r);
  if (!dc) return;
  // Overwrite mode gives a caret as wide as its character. The thin widths round to zero pixels at
  // common resolutions, which CreateCaret takes as the window border width.
  int width = r.selActive ? 2 : (modes.insert || r.caret >= r.length) ? 1 : dc.extent(r, r.caret, 1);
  int margin = marginOf(r);
  int x = dc.extent(r, r.firstVisible, r.caret - r.firstVisible) + margin;
  if (!r.selActive && r.caret != r.firstVisible) x -= dc.overhang(r);
  POINT size = dc.toPixels(width, dc.textHeight());
  POINT origin = dc.toPixels(0, 0);
  POINT at = dc.toPixels(x, margin);
  // Subtracting the mapped origin turns a mapped point into a plain size.
  size.x = static_cast<int16_t>(size.x - origin.x);
  size.y = static_cast<int16_t>(size.y - origin.y);
  RECT client;
  GetClientRect(window, &client);
  if (at.x > client.right - 1) at.x = static_cast<int16_t>(client.right - 1);
  // Repainting starts one pixel left of the caret, but at 0 for italics, whose slanted glyphs
  // reach into their neighbours.
  r.repaintX = static_cast<int16_t>(r.font.lfItalic ? 0 : (at.x - 1 > 0 ? at.x - 1 : 0));
  DestroyCaret();
  CreateCaret(window, 0, size.x, size.y);
  SetCaretPos(at.x, at.y);
  ShowCaret(window);
  lineEditTask().caretDestroyed = false;
}

void eraseBackground(HWND window, const LineEditRecord& r, HDC given) {
  TwipsDC dc(window, r, given);
  if (!dc) return;
  COLORREF colour = r.backColor == 0xFF000000 ? GetSysColor(COLOR_WINDOW) : r.backColor;
  HBRUSH brush = CreateSolidBrush(colour);
  RECT client;
  GetClientRect(window, &client);
  // FillRect expects logical units under the twips mapping, so the client corners are converted
  // first.
  POINT corners[2] = {{0, 0}, {client.right, client.bottom}};
  DPtoLP(dc.get(), corners, 2);
  RECT area{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  FillRect(dc.get(), &area, brush);
  DeleteObject(brush);
}

void paint(HWND window, LineEditRecord& r) {
  PAINTSTRUCT ps;
  HDC paintDc = BeginPaint(window, &ps);
  {
    // The inner block ends this object before EndPaint, while the context it restores is still
    // valid.
    TwipsDC dc(window, r, paintDc);
    if (dc) {
      int margin = marginOf(r);
      int n = fittingCount(r, dc, availableWidth(window, r, dc));
      int drawn = n > 1 ? n : 1;
      // The forced single character must not run past the text; an empty text draws nothing.
      if (r.firstVisible + drawn > r.length) drawn = r.length - r.firstVisible;
      SetBkMode(dc.get(), TRANSPARENT);
      SetTextColor(dc.get(), r.textColor == 0xFF000000 ? GetSysColor(COLOR_WINDOWTEXT) : r.textColor);
      if (drawn > 0) TextOut(dc.get(), margin, margin, shownText(r) + r.firstVisible, drawn);
      r.lastVisible = static_cast<int16_t>(r.firstVisible + (n > 1 ? n : 1) - 1);
      if (r.selActive) {
        // The selection is clipped to the visible characters: with 4 to 9 visible, the range 2 to
        // 6 is marked from 4 to 6.
        int from = r.selStart > r.firstVisible ? r.selStart : r.firstVisible;
        int to = r.selEnd < r.lastVisible + 1 ? r.selEnd : r.lastVisible + 1;
        if (from < to) {
          RECT band{static_cast<int16_t>(margin + dc.extent(r, r.firstVisible, from - r.firstVisible)),
                    static_cast<int16_t>(margin),
                    static_cast<int16_t>(margin + dc.extent(r, r.firstVisible, to - r.firstVisible)),
                    static_cast<int16_t>(margin + dc.textHeight())};
          // Inverts the pixels already there, so it has to come after the text.
          InvertRect(dc.get(), &band);
        }
      }
    }
  }
  EndPaint(window, &ps);
}

int charactersBefore(HWND window, const LineEditRecord& r, int x) {
  TwipsDC dc(window, r);
  if (!dc) return 0;
  int target = dc.toTwipsX(x) - marginOf(r);
  // Relies on lastVisible from the latest measuring or painting.
  int most = r.lastVisible - r.firstVisible + 1;
  if (most > r.length - r.firstVisible) most = r.length - r.firstVisible;
  for (int n = 1; n <= most; ++n) {
    int right = dc.extent(r, r.firstVisible, n) - dc.overhang(r);
    if (right < target) continue;
    int left = dc.extent(r, r.firstVisible, n - 1);
    // The first two thirds of a character count as before it: between 300 and 390 the border is
    // 360, so 350 gives n - 1 and 370 gives n.
    return target < left + (right - left) * 2 / 3 ? n - 1 : n;
  }
  return most > 0 ? most : 0;
}

}  // namespace lineedit
}  // namespace plt::forms
