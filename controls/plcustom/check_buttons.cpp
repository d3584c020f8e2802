// "PltCheckBox" and "PltRadio": buttons drawn from state images of the shared table, with their
// text beside the image. Both take the dialog manager's button messages; they differ in their
// state bits, images, colours and automatic action (one description per class below).
#include "plcustom_internal.h"

namespace {

using namespace plcustom;

// Window words.
constexpr int kWordState = 0;
// Holds the handle of the block with the two rectangles. It is 0 when the allocation failed or
// after WM_DESTROY, and paint then stops after the background.
constexpr int kWordRects = 2;
constexpr int kWordFont = 4;
constexpr int kWordCaptured = 6;
// Nonzero while the captured mouse was last seen over the client area. release reads it to decide
// whether letting go counts as a click.
constexpr int kWordInside = 8;

// These two bits mean the same in both classes. 0x4 and 0x8 do not: 0x4 is the disabled look of a
// check box but the checked bit of a radio, so they are reached only through ButtonKind.
constexpr WORD kPressed = 0x1;
constexpr WORD kFocus = 0x2;

// The 16-byte block: the image rectangle, then the text rectangle (client coordinates).
constexpr int kImageRect = 0;
constexpr int kTextRect = 8;
// Two rectangles of four 16-bit words each, 2 * 4 * 2 = 16 bytes.
constexpr DWORD kRectsSize = 16;

// These four are compared with the style after PCB_TYPEMASK, so they are whole type values and not
// bits to be tested one by one.
constexpr DWORD kThreeState = 5;
constexpr DWORD kAutoThreeState = 6;
constexpr DWORD kAutoCheckBox = 3;
constexpr DWORD kAutoRadio = 9;
constexpr int kTextGap = 6;
// Upper bound on the walk in uncheckGroup, so that a group order which never leads back to the
// starting button still ends.
constexpr int kLongestGroup = 1000;

// What differs between the two classes. The shared code also tells them apart by disabledLook:
// nonzero means the check box rules, 0 the radio rules, so giving radios a disabled look would
// change their check and automatic behaviour too.
struct ButtonKind {
  WORD checked;
  WORD disabledLook;  // 0: the class has no disabled look
  // The slots from here on must be consecutive in the order stateImage counts them: plain,
  // checked, pressed, pressed and checked, then for a class with a disabled look also disabled,
  // disabled and checked.
  WORD images;        // first image slot of the normal look
  WORD otherImages;   // first image slot with the look bit (CB_1, RB_1)
  WORD colourType;
  WORD textSlot;
  WORD brushSlot;
  WORD fontSlot;
  LRESULT dialogCode;
};

const ButtonKind kCheckBox = {0x8, 0x4, slot::kCheckBoxImages, slot::kSwitchImages, CTLCOLOR_PLTCHECKBOX,
                              slot::kCheckBoxText, slot::kCheckBoxBrush, slot::kCheckBoxFont, DLGC_BUTTON};
const ButtonKind kRadio = {0x4, 0, slot::kRadioImages, slot::kSquareImages, CTLCOLOR_PLTRADIO,
                           slot::kRadioText, slot::kRadioBrush, slot::kRadioFont, DLGC_RADIOBUTTON};

DWORD buttonType(HWND window) { return classStyle(window) & PCB_TYPEMASK; }
WORD state(HWND window) { return GetWindowWord(window, kWordState); }
bool has(HWND window, WORD bits) { return (state(window) & bits) != 0; }

// The words are widened as signed numbers because an image can start left of the client area: with
// a client width of 10 and a 13-pixel image on the right, left is 9 - 13 = -4, stored as 0xFFFC
// and read back as -4. Without a block the result is an empty rectangle.
RECT storedRect(HWND window, int offset) {
  RECT r{0, 0, 0, 0};
  HGLOBAL block = GetWindowWord(window, kWordRects);
  platform::LockedBlock<const BYTE> locked(block);
  const BYTE* p = locked.get();
  if (p == nullptr) return r;
  r.left = static_cast<int16_t>(ctl::getWord(p, offset));
  r.top = static_cast<int16_t>(ctl::getWord(p, offset + 2));
  r.right = static_cast<int16_t>(ctl::getWord(p, offset + 4));
  r.bottom = static_cast<int16_t>(ctl::getWord(p, offset + 6));
  return r;
}

void storeRects(HWND window, const RECT& image, const RECT& text) {
  HGLOBAL block = GetWindowWord(window, kWordRects);
  platform::LockedBlock<BYTE> locked(block);
  BYTE* p = locked.get();
  if (p == nullptr) return;
  const RECT* rects[] = {&image, &text};
  for (int i = 0; i < 2; ++i) {
    const int offset = i == 0 ? kImageRect : kTextRect;
    ctl::putWord(p, offset, static_cast<WORD>(rects[i]->left));
    ctl::putWord(p, offset + 2, static_cast<WORD>(rects[i]->top));
    ctl::putWord(p, offset + 4, static_cast<WORD>(rects[i]->right));
    ctl::putWord(p, offset + 6, static_cast<WORD>(rects[i]->bottom));
  }
}

// Repaints one stored rectangle with a pixel of margin on each side. The rectangles come from the
// last complete paint; before that they are zero and only the corner is invalidated.
void invalidateStored(HWND window, int offset) {
  RECT r = storedRect(window, offset);
  InflateRect(&r, 1, 1);
  InvalidateRect(window, &r, FALSE);
}

// Sets and clears state bits; a change repaints the part it shows in.
void setState(HWND window, const ButtonKind& kind, WORD set, WORD clear) {
  const WORD before = state(window);
  // A bit in both set and clear ends up cleared.
  const WORD after = static_cast<WORD>((before | set) & ~clear);
  if (after == before) return;
  SetWindowWord(window, kWordState, after);
  // Only the changed bits choose what to repaint. When a focused, pressed button (0x3) loses the
  // focus, the state goes to 0 and changed is 0x3, so both the image and the text are invalidated;
  // a press alone touches only the image.
  const WORD changed = before ^ after;
  if (kind.disabledLook != 0 && (changed & kind.disabledLook) != 0) InvalidateRect(window, nullptr, FALSE);
  if ((changed & (kPressed | kind.checked)) != 0) invalidateStored(window, kImageRect);
  if ((changed & kFocus) != 0) invalidateStored(window, kTextRect);
}

void setChecked(HWND window, const ButtonKind& kind, bool checked) {
  if (checked) setState(window, kind, kind.checked, 0);
  else setState(window, kind, 0, kind.checked);
}

// An automatic radio just checked: every automatic radio of its group is unchecked.
void uncheckGroup(HWND window) {
  HWND parent = GetParent(window);
  if (parent == 0) return;
  HWND member = GetNextDlgGroupItem(parent, window, FALSE);
  for (int n = 0; member != 0 && member != window && n < kLongestGroup; ++n) {
    // BM_SETSTATE goes straight to setChecked in buttonProc, so unchecking a member never starts
    // another walk through the group.
    if ((LOWORD(GetWindowLong(member, GWL_STYLE)) & PCB_TYPEMASK) == kAutoRadio) SendMessage(member, BM_SETSTATE, 0, 0);
    member = GetNextDlgGroupItem(parent, member, FALSE);
  }
}

// For the three-state types, 0 and 1 set the checked bit, 2 turns on the disabled look as the
// third state, and other values are ignored. For the remaining types any nonzero value checks the
// button, and an automatic radio then clears its group.
LRESULT setCheck(HWND window, const ButtonKind& kind, WPARAM value) {
  const DWORD type = buttonType(window);
  if (kind.disabledLook != 0 && (type == kThreeState || type == kAutoThreeState)) {
    if (value == 0 || value == 1) setChecked(window, kind, value == 1);
    else if (value == 2) setState(window, kind, kind.disabledLook, 0);
    return 0;
  }
  setChecked(window, kind, value != 0);
  if (kind.disabledLook == 0 && value != 0 && type == kAutoRadio) uncheckGroup(window);
  return 0;
}

// After the notification, so that the parent sees the old state.
void automaticAction(HWND window, const ButtonKind& kind) {
  const DWORD type = buttonType(window);
  if (kind.disabledLook != 0 && (type == kAutoCheckBox || type == kAutoThreeState)) {
    SendMessage(window, BM_SETSTATE, has(window, kind.checked) ? 0 : 1, 0);
  } else if (kind.disabledLook == 0 && type == kAutoRadio) {
    // BM_SETCHECK and not BM_SETSTATE, since only setCheck goes on to uncheck the rest of the
    // group.
    SendMessage(window, BM_SETCHECK, 1, 0);
  }
}

// The disabled look outranks the pressed one, and checked adds one to either. A pressed and
// checked box gives 2 + 1 = 3, a disabled checked one 4 + 1 = 5; a radio stays within 0 to 3.
HBITMAP stateImage(HWND window, const ButtonKind& kind) {
  int index = 0;
  if (kind.disabledLook != 0 && has(window, kind.disabledLook)) index = 4;
  else if (has(window, kPressed)) index = 2;
  if (has(window, kind.checked)) ++index;
  const WORD first = (classStyle(window) & CB_1) != 0 ? kind.otherImages : kind.images;
  return static_cast<HBITMAP>(sharedHandle(static_cast<WORD>(first + index)));
}

void paint(HWND window, const ButtonKind& kind) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  // Set before the parent is asked, so that a text colour the parent puts into the dc is kept.
  SetTextColor(dc, sharedColour(kind.textSlot));
  HBRUSH answer = askParentColour(window, dc, kind.colourType);
  HBRUSH brush = backgroundBrush(window, answer, static_cast<HBRUSH>(sharedHandle(kind.brushSlot)));
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, brush);
  RECT work = client;
  InflateRect(&work, -1, -1);
  HBITMAP image = stateImage(window, kind);
  const SIZE size = bitmapSize(image);
  // Without an image or a block only the background is drawn, with no caption. No font has been
  // selected yet, so EndPaint is all that has to be undone.
  if (image == 0 || GetWindowWord(window, kWordRects) == 0) {
    EndPaint(window, &ps);
    return;
  }
  const bool leftText = (classStyle(window) & PCB_LEFTTEXT) != 0;
  const int workHeight = work.bottom - work.top;
  // Centres the image, or keeps it at the top when it is taller than the room. In a client height
  // of 20, work runs from 1 to 19; a 13-pixel image gets 1 + (18 - 13) / 2 = 3.
  const int imageTop = work.top + (workHeight > size.cy ? (workHeight - size.cy) / 2 : 0);
  const int imageLeft = leftText ? work.right - size.cx : work.left;
  RECT imageRect{static_cast<int16_t>(imageLeft), static_cast<int16_t>(imageTop),
                 static_cast<int16_t>(imageLeft + size.cx), static_cast<int16_t>(imageTop + size.cy)};
  RECT text = work;
  // The text area ends or starts kTextGap pixels from the image. With a client width of 100 and a
  // 13-pixel image, left text ends at 99 - 13 - 6 = 80, while right text starts at 1 + 13 + 6 =
  // 20.
  if (leftText) text.right = static_cast<int16_t>(imageLeft - kTextGap);
  else text.left = static_cast<int16_t>(imageRect.right + kTextGap);
  CTLDRAWBITMAPAT(dc, image, imageRect.left, imageRect.top);

  char caption[256] = {};
  GetWindowText(window, caption, sizeof caption);
  HFONT font = GetWindowWord(window, kWordFont);
  HGDIOBJ oldFont = font != 0 ? SelectObject(dc, font) : 0;
  const UINT format = DT_SINGLELINE | DT_NOCLIP;
  RECT measured = text;
  // DT_CALCRECT draws nothing but shrinks or widens measured to the caption. That rectangle is
  // then centred vertically and serves for the drawing, the focus frame and the stored text
  // rectangle.
  DrawText(dc, caption, -1, &measured, format | DT_CALCRECT);
  const int textHeight = measured.bottom - measured.top;
  const int down = workHeight > textHeight ? (workHeight - textHeight) / 2 : 0;
  OffsetRect(&measured, 0, work.top + down - measured.top);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, caption, -1, &measured, format);
  if (kind.disabledLook != 0 && has(window, kind.disabledLook)) greyText(dc, measured, caption, format, brush);
  if (has(window, kFocus) && caption[0] != '\0') CTLDRAWFOCUSFRAME(window, dc, &measured);
  // Keeps where things were really drawn, so that later state changes can repaint just the image
  // or just the text.
  storeRects(window, imageRect, measured);
  if (oldFont != 0) SelectObject(dc, oldFont);
  EndPaint(window, &ps);
}

bool insideClient(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  // With the mouse captured the position can lie left of or above the window, so each half is
  // taken as signed: 0xFFFB is -5 and not 65531.
  POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  return PtInRect(&client, p) != 0;
}

// Does nothing unless this button took the capture. The pressed bit and both mouse words are
// cleared before the parent hears of the click, so a handler that sends messages back finds the
// button already up; inside has to be read before it is cleared.
void release(HWND window, const ButtonKind& kind) {
  const bool wasCaptured = GetWindowWord(window, kWordCaptured) != 0;
  if (!wasCaptured) return;
  ReleaseCapture();
  setState(window, kind, 0, kPressed);
  const bool inside = GetWindowWord(window, kWordInside) != 0;
  SetWindowWord(window, kWordCaptured, 0);
  SetWindowWord(window, kWordInside, 0);
  if (inside) {
    notifyParent(window, BN_CLICKED);
    automaticAction(window, kind);
  }
}

LRESULT buttonProc(const ButtonKind& kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      CTLATTRCREATE(window);
      SetWindowWord(window, kWordRects, GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, kRectsSize));
      SetWindowWord(window, kWordState, 0);
      SetWindowWord(window, kWordFont, LOWORD(sharedColour(kind.fontSlot)));
      SetWindowWord(window, kWordCaptured, 0);
      SetWindowWord(window, kWordInside, 0);
      // WM_ENABLE comes only when the enabled state changes, so a window created disabled gets its
      // look here.
      if (kind.disabledLook != 0 && (GetWindowLong(window, GWL_STYLE) & WS_DISABLED) != 0)
        SetWindowWord(window, kWordState, kind.disabledLook);
      return 0;
    }
    case WM_DESTROY: {
      // SetWindowWord returns the old handle while storing 0, so the word never refers to a freed
      // block.
      HGLOBAL rects = SetWindowWord(window, kWordRects, 0);
      if (rects != 0) GlobalFree(rects);
      CTLATTRDESTROY(window);
      return 0;
    }
    case WM_PAINT:
      paint(window, kind);
      return 0;
    case WM_ERASEBKGND:
      // paint fills the whole client area itself; erasing first would only make it flicker.
      return 1;
    case WM_GETDLGCODE:
      return kind.dialogCode;
    case WM_SETFONT:
      SetWindowWord(window, kWordFont, static_cast<WORD>(wParam));
      if (LOWORD(lParam) != 0) InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return GetWindowWord(window, kWordFont);
    case WM_ENABLE:
      if (kind.disabledLook == 0) break;
      if (wParam != 0) setState(window, kind, 0, kind.disabledLook);
      else setState(window, kind, kind.disabledLook, 0);
      // Needed when the bit already had the wanted value, because setState then returns without
      // invalidating anything.
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
      setState(window, kind, kFocus, 0);
      return 0;
    case WM_KILLFOCUS:
      setState(window, kind, 0, kFocus | kPressed);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(window);
      // Both mouse words are set before SetFocus, which sends messages of its own before it
      // returns.
      SetWindowWord(window, kWordCaptured, 1);
      SetWindowWord(window, kWordInside, 1);
      if (GetFocus() != window) SetFocus(window);
      setState(window, kind, kPressed, 0);
      return 0;
    case WM_MOUSEMOVE:
      if (GetWindowWord(window, kWordCaptured) == 0) return 0;
      // Dragging out lifts the button and dragging back presses it again, still under the same
      // capture; only the last position counts on release.
      if (insideClient(window, lParam)) {
        SetWindowWord(window, kWordInside, 1);
        setState(window, kind, kPressed, 0);
      } else {
        SetWindowWord(window, kWordInside, 0);
        setState(window, kind, 0, kPressed);
      }
      return 0;
    case WM_LBUTTONUP:
      release(window, kind);
      return 0;
    case WM_KEYDOWN:
      // Bit 30 tells that the key was already down, so auto-repeat does not press the button
      // again.
      if (wParam == VK_SPACE && (lParam & 0x40000000) == 0) setState(window, kind, kPressed, 0);
      return 0;
    case WM_KEYUP:
      if (wParam != VK_SPACE) return 0;
      setState(window, kind, 0, kPressed);
      if (GetFocus() == window) notifyParent(window, BN_CLICKED);
      automaticAction(window, kind);
      return 0;
    case BM_GETCHECK:
    case BM_GETSTATE:
      return has(window, kind.checked) ? 1 : 0;
    case BM_SETCHECK:
      return setCheck(window, kind, wParam);
    case BM_SETSTATE:
      setChecked(window, kind, wParam != 0);
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

PLT_API LRESULT PLTCHECKBOXWND(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return buttonProc(kCheckBox, window, message, wParam, lParam);
}

PLT_API LRESULT PLTRADIOWND(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return buttonProc(kRadio, window, message, wParam, lParam);
}
