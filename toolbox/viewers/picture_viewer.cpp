// The picture viewer's window: painting at its own size, centred or fitted, drawing into another
// context (scaled for printing), scrolling, the animation's frames and timer, and the messages.
#include <algorithm>
#include <cstring>

#include "base/drawing.h"
#include "base/startup.h"
#include "base/window_block.h"
#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pictures/dib.h"
#include "user.h"
#include "viewers/picture_viewer_internal.h"

namespace {

using namespace pltdll::viewpict;

// Runs the window of a picture control. VIEWPICTPROC answers creation, destruction, focus and hit
// testing itself and passes the remaining messages to dispatch with the window's record. Loading,
// styling and sizing change the record's client size, display size and offsets; setScrollBars
// derives the bars from them, and paintPicture reads them to place the picture. Timer ticks come
// back as VIEWPICT_NEXTFRAME, and stepFrame then picks a frame that showFrame paints at once. The
// record must exist before any message reaches dispatch, so WM_CREATE allocates it and WM_DESTROY
// frees it last.
constexpr UINT kTimer = 1;
constexpr WORD kStep = 10;

struct RecordLock : pltdll::WindowBlockLock<ViewPictRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, 0) {}
};

// Packs WM_COMMAND the 16-bit way: the control's id in wParam, the window in the low word of
// lParam and the code in the high word.
void notify(HWND hwnd, WORD code) {
  pltdll::SENDTOSELFANDPARENT(hwnd, WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELONG(hwnd, code));
}

// The picture shown: the current frame's, or the single one; a copy of the entry (its handles
// stay the viewer's). False without a bitmap.
bool shownPicture(const ViewPictRecord& r, PictureEntry& out) {
  out = r.single;
  if (r.frameCount > 0 && r.pictures != 0) {
    platform::LockedBlock<FrameEntry> frames(r.frames);
    platform::LockedBlock<PictureEntry> pictures(r.pictures);
    if (!frames || !pictures) return false;
    WORD index = frames[r.currentFrame].picture;
    // A frame refers to its picture by index, so several frames can share one entry; an index past
    // the list counts as no picture.
    if (index >= r.pictureCount) return false;
    out = pictures[index];
  }
  return out.bitmap != 0;
}

// Stores the fitted copy made for the shown picture, and the size it was stretched for, back into
// its entry.
void storeFitted(ViewPictRecord& r, const PictureEntry& p) {
  // The same test as in shownPicture, so that the copy goes back into the entry it was taken from.
  bool animated = r.frameCount > 0 && r.pictures != 0;
  PictureEntry* entry = &r.single;
  platform::LockedBlock<FrameEntry> frames(animated ? r.frames : 0);
  platform::LockedBlock<PictureEntry> pictures(animated ? r.pictures : 0);
  if (animated) {
    if (!frames || !pictures || frames[r.currentFrame].picture >= r.pictureCount) return;
    entry = &pictures[frames[r.currentFrame].picture];
  }
  entry->fitted = p.fitted;
  entry->fittedWidth = p.fittedWidth;
  entry->fittedHeight = p.fittedHeight;
}

// Rounds up so that a last partial step can still be reached: 200 pixels are 20 steps, 205 are 21.
// scroll clamps the 210 pixels of step 21 back to 205.
int stepsUp(int pixels) { return (pixels + kStep - 1) / kStep; }

// Without the scroll style the bars stay away: they could not move the picture.
void setScrollBars(HWND hwnd, ViewPictRecord& r) {
  bool scrolls = (r.style & kViewPictScroll) != 0;
  int overX = scrolls ? r.displayWidth - r.clientWidth : 0, overY = scrolls ? r.displayHeight - r.clientHeight : 0;
  r.stepsWide = WORD(stepsUp(r.displayWidth));
  r.stepsHigh = WORD(stepsUp(r.displayHeight));
  // A range of 0 to 0 hides the bar. The range is set without redrawing because the SetScrollPos
  // that follows redraws.
  SetScrollRange(hwnd, SB_HORZ, 0, overX > 0 ? stepsUp(overX) : 0, FALSE);
  SetScrollPos(hwnd, SB_HORZ, overX > 0 ? stepsUp(r.offsetX) : 0, TRUE);
  SetScrollRange(hwnd, SB_VERT, 0, overY > 0 ? stepsUp(overY) : 0, FALSE);
  SetScrollPos(hwnd, SB_VERT, overY > 0 ? stepsUp(r.offsetY) : 0, TRUE);
}

// Keeps the largest area of the proportions `w` by `h` within the rectangle's size.
void shapeWithin(int w, int h, int width, int height, int& outW, int& outH) {
  // Tries the full width first and falls back to the full height when that is too tall. In 100 by
  // 100, a 200 by 100 picture gives 100 by 50; a 100 by 200 one first gives a height of 200, then
  // becomes 50 by 100. The products are 64-bit so that large sizes do not overflow.
  outW = width;
  outH = w > 0 ? int((long long)width * h / w) : 0;
  if (outH > height && h > 0) {
    outW = int((long long)height * w / h);
    outH = height;
  }
}

// Draws through a device-independent copy of the bitmap instead of BitBlt, so the target need not
// share the screen's format. Fitting fills the rectangle, with or without the proportions;
// otherwise the size is scaled by the ratio of `rect` to `reference`.
void paintScaled(HDC target, const ViewPictRecord& r, const PictureEntry& p, const RECT& rect, const RECT& reference) {
  // A bitmap without its own palette borrows an identity palette, needed only for the conversion.
  HPALETTE identity = p.palette == 0 ? CREATEIDENTITYPALETTE() : 0;
  HGLOBAL dib = DIBFROMBITMAP(p.bitmap, p.palette != 0 ? p.palette : identity);
  if (identity != 0) DeleteObject(identity);
  if (dib == 0) return;
  int oldStretch = SetStretchBltMode(target, COLORONCOLOR);
  // The rectangle is taken in device pixels, whatever mapping mode the caller had set; both modes
  // are put back at the end.
  int oldMap = SetMapMode(target, MM_TEXT);
  int rw = rect.right - rect.left, rh = rect.bottom - rect.top;
  int pw = p.header.biWidth, ph = std::abs(p.header.biHeight);
  if ((r.style & kViewPictFit) && !(r.style & kViewPictKeepShape)) {
    pltdll::DRAWDIBSTRETCHED(target, rect.left, rect.top, rw, rh, dib, 0, 0, pw, ph, SRCCOPY);
  } else if (r.style & kViewPictFit) {
    int w, h;
    // Only the proportions of the display size matter here, not its pixels.
    shapeWithin(r.displayWidth, r.displayHeight, rw, rh, w, h);
    int x = rect.left, y = rect.top;
    if (r.style & kViewPictCentre) {
      x += std::max(0, (rw - w) / 2);
      y += std::max(0, (rh - h) / 2);
    }
    pltdll::DRAWDIBSTRETCHED(target, x, y, w, h, dib, 0, 0, pw, ph, SRCCOPY);
  } else {
    // At least 1, because the reference size is a divisor below.
    int refW = std::max(1, reference.right - reference.left), refH = std::max(1, reference.bottom - reference.top);
    // With a display width of 200, a reference of 100 and a rectangle of 400, w is 800 and srcW is
    // 100. Uncentred, w is then cut to 400, so 100 picture pixels cover 400 target pixels, the
    // same factor of 4.
    int w = r.displayWidth * rw / refW, h = r.displayHeight * rh / refH;
    int srcW = std::min<int>(r.displayWidth, refW), srcH = std::min<int>(r.displayHeight, refH);
    // A bottom-up DIB counts its rows from the lowest, so the rows skipped are those below the
    // visible part: 300 rows against a reference of 100 skip 200 and keep the top 100.
    int srcX = 0, srcY = std::max(0, r.displayHeight - refH);
    int x = rect.left, y = rect.top;
    if (r.style & kViewPictCentre) {
      srcX = std::max(0, (r.displayWidth - refW) / 2);
      srcY = std::max(0, (r.displayHeight - refH) / 2);
      x += (rw - w) / 2;
      y += (rh - h) / 2;
    }
    w = std::min(w, rect.right - x);
    h = std::min(h, rect.bottom - y);
    pltdll::DRAWDIBSTRETCHED(target, x, y, w, h, dib, srcX, srcY, srcW, srcH, SRCCOPY);
  }
  SetMapMode(target, oldMap);
  SetStretchBltMode(target, oldStretch);
}

// Fills the background, then draws the shown picture from a memory context, either itself or its
// fitted copy. The copy is made here on demand and kept in the entry, so later paints at the same
// size only blit it.
void paintPicture(HWND hwnd, ViewPictRecord& r, HDC target, HDC compatible, const RECT& rect, bool erase, bool scaled,
                  const RECT& reference) {
  if (!scaled) {
    // Fitting works from the record's client size, so that must match the rectangle being painted.
    // Scaled drawing leaves it alone.
    r.clientWidth = WORD(rect.right - rect.left);
    r.clientHeight = WORD(rect.bottom - rect.top);
  }
  HWND parent = GetParent(hwnd);
  // The parent may choose the background brush, as for the standard controls; white is used when
  // it gives none.
  HBRUSH brush = parent != 0 ? HBRUSH(SendMessage(parent, WM_CTLCOLOR, WPARAM(target), MAKELONG(hwnd, 106))) : 0;
  if (brush == 0) brush = HBRUSH(GetStockObject(WHITE_BRUSH));
  if (erase) FillRect(target, &rect, brush);
  if (!scaled && (r.clientWidth == 0 || r.clientHeight == 0)) return;
  // Set after WM_CTLCOLOR, whose handler may change the context's colours. They matter for a
  // monochrome bitmap: BitBlt paints its 0 bits in the text colour and its 1 bits in the
  // background colour.
  SetTextColor(target, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(target, GetSysColor(COLOR_WINDOW));
  PictureEntry p;
  if (!shownPicture(r, p)) return;
  if (scaled) {
    paintScaled(target, r, p, rect, reference);
    return;
  }
  HDC memory = CreateCompatibleDC(compatible);
  HPALETTE oldTarget = 0, oldMemory = 0;
  if (p.palette != 0) {
    // The palette goes into both contexts, so that colour indexes mean the same on either side of
    // the blit.
    oldTarget = SelectPalette(target, p.palette, FALSE);
    RealizePalette(target);
    oldMemory = SelectPalette(memory, p.palette, FALSE);
    RealizePalette(memory);
  }
  HBITMAP source = p.bitmap;
  if (r.style & kViewPictFit) {
    if (p.fitted == 0 || p.fittedWidth != r.clientWidth || p.fittedHeight != r.clientHeight) {
      // The copy is made for this client size and the picture stretched into it.
      fitPicture(hwnd, r, p);
      if (p.fitted != 0) {
        HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
        HDC from = CreateCompatibleDC(compatible);
        HGDIOBJ oldFrom = SelectObject(from, p.bitmap), oldTo = SelectObject(memory, p.fitted);
        // BLACKONWHITE combines the rows and columns it removes, so thin black lines survive
        // shrinking in two-colour pictures; COLORONCOLOR simply drops them, which suits the
        // others.
        bool twoColours = (p.header.biBitCount == 1 && p.header.biPlanes == 1) || p.header.biClrUsed == 2;
        SetStretchBltMode(memory, twoColours ? BLACKONWHITE : COLORONCOLOR);
        StretchBlt(memory, 0, 0, r.displayWidth, r.displayHeight, from, 0, 0, p.header.biWidth, std::abs(p.header.biHeight), SRCCOPY);
        SelectObject(memory, oldTo);
        SelectObject(from, oldFrom);
        DeleteDC(from);
        SetCursor(old);
      }
      // Records the client size, not the copy's own: a 200 by 100 picture kept in shape in 100 by
      // 100 shows as 100 by 50 but stores 100 by 100. The test above compares against the client
      // size.
      p.fittedWidth = r.clientWidth;
      p.fittedHeight = r.clientHeight;
      storeFitted(r, p);
    } else {
      // The copy is current, but the display size is shared by all frames and may still belong to
      // another picture.
      fitDisplay(r, p);
    }
    source = p.fitted;
  }
  // Without a fitted copy only the background is left.
  if (source != 0) {
    HGDIOBJ old = SelectObject(memory, source);
    int x = -r.offsetX, y = -r.offsetY;
    if (r.style & kViewPictCentre) {
      // Centring replaces the scroll offsets. A larger picture gets a negative start: 300 pixels
      // in 100 begin at -100, cutting both sides equally.
      x = (r.clientWidth - r.displayWidth) / 2;
      y = (r.clientHeight - r.displayHeight) / 2;
    }
    BitBlt(target, rect.left + x, rect.top + y, r.displayWidth, r.displayHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  if (p.palette != 0) {
    // The old palettes go back before the contexts are given up, so that the picture's palette is
    // not left selected and can be deleted later.
    SelectPalette(memory, oldMemory, FALSE);
    SelectPalette(target, oldTarget, FALSE);
  }
  DeleteDC(memory);
}

void paint(HWND hwnd, ViewPictRecord& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  // A transparent viewer acts as a backdrop: visible siblings lying wholly inside it are cut out
  // of the clipping area, so the picture does not cover them. Siblings that only partly overlap
  // are not cut out.
  if (r.style & kViewPictTransparent) {
    RECT mine = client;
    POINT corner = {0, 0};
    ClientToScreen(hwnd, &corner);
    for (HWND sibling = GetWindow(GetParent(hwnd), GW_CHILD); sibling != 0; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
      if (sibling == hwnd || !IsWindowVisible(sibling)) continue;
      RECT w;
      GetWindowRect(sibling, &w);
      // From screen to client coordinates: a sibling at parent position (200, 40) in a borderless
      // viewer at (170, 10) lands at (30, 30).
      int left = w.left - corner.x, top = w.top - corner.y, right = w.right - corner.x, bottom = w.bottom - corner.y;
      if (left >= mine.left && top >= mine.top && right <= mine.right && bottom <= mine.bottom) ExcludeClipRect(dc, left, top, right, bottom);
    }
  }
  RECT none{};
  // Frame changes skip the background fill, so the new frame goes straight over the old one
  // without a flash.
  paintPicture(hwnd, r, dc, dc, client, !r.animating, false, none);
  EndPaint(hwnd, &ps);
}

// Turns a scroll code into a new pixel offset, limits it to the picture, then moves the window's
// contents and repaints the strip uncovered. Lines are kStep pixels and pages half the client
// size.
void scroll(HWND hwnd, ViewPictRecord& r, bool vertical, int code, int thumb) {
  if (!(r.style & kViewPictScroll)) return;
  int offset = vertical ? r.offsetY : r.offsetX;
  int client = vertical ? r.clientHeight : r.clientWidth, display = vertical ? r.displayHeight : r.displayWidth;
  int last = std::max(0, display - client);
  bool beyond = display - offset > client;
  int target = offset;
  switch (code) {
    case SB_LINEUP: if (offset > 0) target = offset - kStep; break;
    case SB_LINEDOWN: if (beyond) target = offset + kStep; break;
    case SB_PAGEUP: if (offset > 0) target = offset - client / 2; break;
    case SB_PAGEDOWN: if (beyond) target = offset + client / 2; break;
    case SB_TOP: if (offset > 0) target = 0; break;
    case SB_BOTTOM: if (beyond) target = last; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = thumb * kStep; break;
    default: return;
  }
  // Steps may overshoot either end: a line up from offset 5 gives -5 and becomes 0. A picture
  // smaller than the window has `last` 0 and cannot move.
  target = std::clamp(target, 0, last);
  if (target == offset) return;
  // Stored before UpdateWindow below, because painting the uncovered strip reads the new offset.
  if (vertical) r.offsetY = SHORT(target);
  else r.offsetX = SHORT(target);
  // The contents move against the offset: going from 0 to 200 shifts them by -200.
  ScrollWindow(hwnd, vertical ? 0 : offset - target, vertical ? offset - target : 0, nullptr, nullptr);
  UpdateWindow(hwnd);
  int over = display - client;
  SetScrollPos(hwnd, vertical ? SB_VERT : SB_HORZ, over > 0 ? stepsUp(target) : 0, TRUE);
}

// ---- Animation ----

void showFrame(HWND hwnd, ViewPictRecord& r, WORD index) {
  r.currentFrame = index;
  // Painting must happen inside UpdateWindow while the flag is set; a later WM_PAINT would find it
  // cleared and fill the background.
  r.animating = 1;
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  r.animating = 0;
  platform::LockedBlock<FrameEntry> frames(r.frames);
  if (!frames) return;
  FrameEntry& f = frames[index];
  // Marked only after being painted by a step. The first frame's initial showing, before any tick,
  // does not pass through here, so a show-once first frame appears once more before it is spent.
  if (f.showOnce) f.shown = 1;
  // Stepping by hand while paused must not start the timer again.
  if (r.paused) return;
  // A delay of -1 stands for the animation's default.
  WORD delay = f.delay == -1 ? r.defaultDelay : WORD(f.delay);
  if (delay != r.interval) {
    r.interval = delay;
    // Setting a timer with the same id replaces the running one, so it is done only when the delay
    // changes.
    SetTimer(hwnd, kTimer, delay, nullptr);
  }
}

// The next (or previous) frame that is not spent, coming back at most to where it started.
void stepFrame(HWND hwnd, ViewPictRecord& r, bool forward) {
  // A tick can still arrive after the pictures were cleared; this also keeps the modulo below from
  // dividing by zero.
  if (r.frameCount == 0) return;
  WORD start = r.currentFrame, at = start;
  {
    platform::LockedBlock<FrameEntry> frames(r.frames);
    if (!frames) return;
    do {
      // Adding the count before subtracting keeps the backward step from going negative: from 0 of
      // 2 frames, (0 + 2 - 1) % 2 is 1.
      at = WORD(forward ? (at + 1) % r.frameCount : (at + r.frameCount - 1) % r.frameCount);
    } while (frames[at].shown && at != start);
  }
  // Reached with the frames unlocked, since showFrame paints and locks them itself. When all other
  // frames are spent, the starting one is shown again.
  showFrame(hwnd, r, at);
}

LRESULT animate(HWND hwnd, ViewPictRecord& r, const AnimationDef* definition) {
  if (definition == nullptr) return 2;
  r.defaultDelay = definition->defaultDelay;
  LRESULT result = 0;
  // Frames are appended, and one that fails makes the result 2 without stopping those after it.
  for (WORD i = 0; i < definition->frameCount; ++i)
    if (definition->frames == nullptr || !addFrame(hwnd, r, definition->frames[i])) result = 2;
  setScrollBars(hwnd, r);
  r.interval = r.defaultDelay;
  SetTimer(hwnd, kTimer, r.defaultDelay, nullptr);
  InvalidateRect(hwnd, nullptr, TRUE);
  return result;
}

// ---- Messages ----

LRESULT load(HWND hwnd, ViewPictRecord& r, WPARAM flags, LPARAM name) {
  freeAll(r);
  r.single.flags = LONG(WORD(flags));
  // The load flags replace the low word of the style; the general window style bits in the high
  // word stay.
  r.style = (r.style & ~0xFFFFL) | LONG(WORD(flags));
  LRESULT result = loadPicture(hwnd, r, r.single, name, true);
  r.offsetX = r.offsetY = 0;
  setScrollBars(hwnd, r);
  InvalidateRect(hwnd, nullptr, TRUE);
  return result;
}

// Applies a new style to the picture already loaded: fitting prepares a copy, anything else drops
// the copy and returns to the picture's own size. The result is 0 only when no fitted copy could
// be made.
LRESULT setStyle(HWND hwnd, ViewPictRecord& r, LONG style) {
  if (style == r.style) return 1;
  r.style = style;
  PictureEntry p;
  LRESULT result = 1;
  if (shownPicture(r, p)) {
    if (style & kViewPictFit) {
      result = fitPicture(hwnd, r, p);
      storeFitted(r, p);
    } else {
      if (p.fitted != 0) DeleteObject(p.fitted);
      p.fitted = 0;
      // Zeroed with the handle, so that a later return to fitting cannot match an old size.
      p.fittedWidth = p.fittedHeight = 0;
      storeFitted(r, p);
      r.displayWidth = WORD(p.header.biWidth);
      // A top-down bitmap has a negative height in its header.
      r.displayHeight = WORD(std::abs(p.header.biHeight));
    }
  }
  r.offsetX = r.offsetY = 0;
  setScrollBars(hwnd, r);
  InvalidateRect(hwnd, nullptr, TRUE);
  return result;
}

void draw(HWND hwnd, ViewPictRecord& r, HDC target, const PictureDrawRequest* request) {
  if (target == 0 || request == nullptr) return;
  if (request->scaled) {
    HDC window = GetDC(hwnd);
    paintPicture(hwnd, r, target, window, request->target, true, true, request->reference);
    ReleaseDC(hwnd, window);
    return;
  }
  // Painting at the target's size refits the copy when that size differs from the window's.
  const RECT& t = request->target;
  // A picture at its own size can be larger than the rectangle, so drawing is clipped to it.
  // SelectClipRgn keeps its own copy, so the region can be deleted; selecting 0 afterwards removes
  // clipping altogether.
  HRGN clip = CreateRectRgn(t.left, t.top, t.right, t.bottom);
  SelectClipRgn(target, clip);
  RECT none{};
  paintPicture(hwnd, r, target, target, t, true, false, none);
  SelectClipRgn(target, 0);
  DeleteObject(clip);
}

// Translates keys into scroll messages to the window itself, so the limits and the style check
// stay in scroll. Page Up and Page Down move vertically, Home and End horizontally, and Ctrl swaps
// the direction of these four.
void keyDown(HWND hwnd, WPARAM key) {
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  UINT message = WM_VSCROLL;
  int code;
  switch (key) {
    case VK_PRIOR: message = ctrl ? WM_HSCROLL : WM_VSCROLL, code = SB_PAGEUP; break;
    case VK_NEXT: message = ctrl ? WM_HSCROLL : WM_VSCROLL, code = SB_PAGEDOWN; break;
    case VK_HOME: message = ctrl ? WM_VSCROLL : WM_HSCROLL, code = SB_TOP; break;
    case VK_END: message = ctrl ? WM_VSCROLL : WM_HSCROLL, code = SB_BOTTOM; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_LEFT: message = WM_HSCROLL, code = SB_LINEUP; break;
    case VK_RIGHT: message = WM_HSCROLL, code = SB_LINEDOWN; break;
    default: return;
  }
  SendMessage(hwnd, message, WPARAM(code), 0);
}

LRESULT dispatch(HWND hwnd, ViewPictRecord& r, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case VIEWPICT_LOAD: return load(hwnd, r, wParam, lParam);
    case WM_SETTEXT:
      // A null text keeps the present picture.
      if (lParam == 0) return 0;
      return load(hwnd, r, WPARAM(WORD(GetWindowLong(hwnd, GWL_STYLE))), lParam);
    case VIEWPICT_CLEAR:
      freeAll(r);
      r.paused = 0;
      r.offsetX = r.offsetY = 0;
      setScrollBars(hwnd, r);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 1;
    case VIEWPICT_SETSTYLE: return setStyle(hwnd, r, LONG(lParam));
    case VIEWPICT_GETCLICK: return MAKELONG(WORD(r.clickX), WORD(r.clickY));
    case VIEWPICT_ANIMATE: return animate(hwnd, r, reinterpret_cast<const AnimationDef*>(lParam));
    case VIEWPICT_PAUSE:
      if (r.frameCount > 0 && !r.paused) {
        KillTimer(hwnd, kTimer);
        r.paused = 1;
      }
      return 0;
    case VIEWPICT_RESUME:
      if (r.paused) {
        // Restarts at the default delay; showFrame sets the frame's own on the next step.
        r.interval = r.defaultDelay;
        SetTimer(hwnd, kTimer, r.interval, nullptr);
        r.paused = 0;
      }
      return 0;
    case VIEWPICT_NEXTFRAME:
    case VIEWPICT_PREVFRAME: stepFrame(hwnd, r, message == VIEWPICT_NEXTFRAME); return 0;
    case VIEWPICT_SETPALETTE:
    case VIEWPICT_GETPALETTE: {
      // Only pictures in the animation's list have an index here; the single picture is not
      // reachable.
      if (r.pictures == 0 || wParam >= r.pictureCount) return message == VIEWPICT_SETPALETTE ? 1 : 0;
      platform::LockedBlock<PictureEntry> list(r.pictures);
      if (!list) return 0;
      PictureEntry& e = list[wParam];
      if (message == VIEWPICT_GETPALETTE) return e.palette;
      // A palette given by a caller is never deleted here, only one the viewer made; paletteGiven
      // tells them apart.
      if (e.palette != 0 && !e.paletteGiven) DeleteObject(e.palette);
      e.palette = HPALETTE(WORD(lParam));
      e.paletteGiven = 1;
      return 1;
    }
    case VIEWPICT_DRAW: draw(hwnd, r, HDC(wParam), reinterpret_cast<const PictureDrawRequest*>(lParam)); return 0;
    case WM_SIZE: {
      r.clientWidth = LOWORD(lParam);
      r.clientHeight = HIWORD(lParam);
      PictureEntry p;
      if ((r.style & kViewPictFit) && shownPicture(r, p)) fitDisplay(r, p);  // the copy is remade when painted
      // Enlarging the window can leave the offset past the end: with a display width of 300, an
      // offset of 200 and the client grown from 100 to 150, it becomes 150.
      r.offsetX = SHORT(std::clamp<int>(r.offsetX, 0, std::max(0, r.displayWidth - r.clientWidth)));
      r.offsetY = SHORT(std::clamp<int>(r.offsetY, 0, std::max(0, r.displayHeight - r.clientHeight)));
      setScrollBars(hwnd, r);
      return 0;
    }
    case WM_PAINT: paint(hwnd, r); return 0;
    case WM_TIMER: SendMessage(hwnd, VIEWPICT_NEXTFRAME, 0, 0); return 0;
    case WM_HSCROLL:
    // In the 16-bit layout wParam is the scroll code and the low word of lParam the thumb
    // position.
    case WM_VSCROLL: scroll(hwnd, r, message == WM_VSCROLL, int(wParam), SHORT(LOWORD(lParam))); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      r.clickX = SHORT(LOWORD(lParam));
      r.clickY = SHORT(HIWORD(lParam));
      // The position is noted, but the message is reported as unhandled, as unknown ones are.
      handled = false;
      return 0;
    default: break;
  }
  handled = false;
  return 0;
}

LRESULT create(HWND hwnd, const CREATESTRUCT& cs) {
  // Returning -1 makes the creation of the window fail.
  if (!pltdll::allocateWindowBlock<ViewPictRecord>(hwnd)) return -1;
  {
    RecordLock r(hwnd);
    r->style = cs.style;
    r->stepX = r->stepY = kStep;
    // The client size is known before the first WM_SIZE, so that a picture named by the window
    // text is fitted to it.
    RECT client;
    GetClientRect(hwnd, &client);
    r->clientWidth = WORD(client.right);
    r->clientHeight = WORD(client.bottom);
  }
  // Sent after the lock above has ended, since the message locks the record again through
  // dispatch. Its result is ignored, so a picture that fails to load still leaves a window.
  if (cs.lpszName != nullptr) SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(cs.lpszName));
  return 0;
}

}  // namespace

PLT_API LRESULT VIEWPICTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  switch (message) {
    case WM_CREATE: return create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY: {
      // The timer stops first, then the pictures go while the record still holds their handles,
      // and the record itself goes last.
      KillTimer(hwnd, kTimer);
      {
        RecordLock r(hwnd);
        if (r) freeAll(*r);
      }
      pltdll::freeWindowBlock(hwnd, 0);
      return 0;
    }
    // Reports the background as erased, because paintPicture fills it.
    case WM_ERASEBKGND: return 1;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_MOUSEACTIVATE: SetFocus(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    // A transparent viewer lets the mouse through to the windows beneath it.
    case WM_NCHITTEST: return (style & kViewPictTransparent) ? HTTRANSPARENT : DefWindowProc(hwnd, message, wParam, lParam);
    // Asking for the arrow keys keeps a dialog from using them to move the focus, so keyDown
    // receives them.
    case WM_GETDLGCODE: return (style & kViewPictTransparent) ? DLGC_STATIC : DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      notify(hwnd, message == WM_SETFOCUS ? kViewPictGotFocus : kViewPictLostFocus);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
      keyDown(hwnd, wParam);
      return DefWindowProc(hwnd, message, wParam, lParam);
    default: break;
  }
  LRESULT result = pltdll::dispatchToRecord<ViewPictRecord>(hwnd, message, wParam, lParam, dispatch);
  // Sent after dispatch has stored the position, so a receiver asking with VIEWPICT_GETCLICK gets
  // this click.
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) notify(hwnd, message == WM_LBUTTONDOWN ? kViewPictClick : kViewPictDoubleClick);
  return result;
}

PLT_API SHORT REGISTERVIEWPICTCLASS(HINSTANCE instance, LPCSTR className) {
  if (!pltdll::registerControlClass(instance, className, VIEWPICTPROC, pltdll::kControlClassStyle, 4)) return 0;
  return 1;
}
