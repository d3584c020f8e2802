// "PLTOptionList": a child list box of owner-drawn items, each drawn with a radio picture before its
// label, which the option list fills, paints and reports to its parent like a list box.
#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "nvctl_internal.h"

namespace {

// Window words.
constexpr int kWordFont = 0;
// A colour takes four bytes, offsets 2 to 5, so the next word starts at 6. The last word, at 10,
// ends at 12, the size given by kOptionListWords.
constexpr int kWordTextColour = 2;
constexpr int kWordOwnBrush = 6;
constexpr int kWordParentBrush = 8;
constexpr int kWordSubclassed = 10;

constexpr int kChildId = 1;
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr int kLabelIndent = 20;
constexpr int kItemTextSize = 256;
constexpr int kMaxLine = 255;

// The system list box procedure, taken from the first child list box.
WNDPROC g_listBoxProc = nullptr;

HWND childOf(HWND hwnd) { return GetDlgItem(hwnd, kChildId); }

// The parent's brush is 0 until onPaint has asked for it, and this code does not delete it. The
// own brush is made in onCreate and deleted at WM_DESTROY.
HBRUSH backgroundBrush(HWND hwnd) {
  const bool custom = (GetWindowLong(hwnd, GWL_STYLE) & OLS_CUSTOMCOLORS) != 0;
  return GetWindowWord(hwnd, custom ? kWordParentBrush : kWordOwnBrush);
}

// The child list box, with the option list's size and style, subclassed by LISTPROC.
void createChild(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  // The border bit is taken off because the option list has the border already and a second one
  // would appear inside it. LBS_HASSTRINGS makes the owner-drawn list keep the texts, which
  // getItems and drawLabel read back.
  DWORD style = (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & ~static_cast<DWORD>(WS_BORDER)) | WS_CHILD |
                WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  HWND child = CreateWindow("listbox", "", style, 0, 0, client.right, client.bottom, hwnd,
                            static_cast<HMENU>(kChildId), static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE)),
                            nullptr);
  if (child == 0) return;
  LONG old = SetWindowLong(child, GWL_WNDPROC, WndProcToLong(LISTPROC));
  if (g_listBoxProc == nullptr) g_listBoxProc = LongToWndProc(old);
  SetWindowWord(hwnd, kWordSubclassed, 1);
}

void onCreate(HWND hwnd) {
  if (GetWindow(hwnd, GW_CHILD) == 0) createChild(hwnd);
  SetWindowWord(hwnd, kWordOwnBrush, CreateSolidBrush(kLightGrey));
  SetWindowWord(hwnd, kWordParentBrush, 0);
  static const char* const kSamples[] = {"1\t Option 1", "2\t Option 2", "3\t Option 3", "4\t Option 4"};
  // These go through the window procedure, which forwards LB_ADDSTRING to the child, so the child
  // has to be created first.
  for (const char* sample : kSamples) SendMessage(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sample));
}

// Joins the item texts with CR LF into a block that the caller must free or hand to OLM_SETITEMS.
// An empty list or a missing child gives a block with just a NUL; 0 means that memory ran out or
// the block could not be locked.
HGLOBAL getItems(HWND hwnd) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1);
  if (block == 0) return 0;
  HWND child = childOf(hwnd);
  const LRESULT count = child != 0 ? SendMessage(child, LB_GETCOUNT, 0, 0) : 0;
  DWORD used = 0;  // bytes of text gathered, without the NUL
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessage(child, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length < 0) length = 0;
    // Room for the text, CR, LF and NUL. For the items ab and c the first round needs 0 + 2 + 3 =
    // 5 bytes and leaves used at 4; the second needs 4 + 1 + 3 = 8 and ends with used at 5, the
    // length of the joined text.
    const DWORD needed = used + static_cast<DWORD>(length) + 3;
    if (GlobalSize(block) < needed) {
      HGLOBAL bigger = GlobalReAlloc(block, needed, GMEM_MOVEABLE | GMEM_ZEROINIT);
      if (bigger == 0) {
        GlobalFree(block);
        return 0;
      }
      block = bigger;
    }
    // Locked anew in each round, since the block may move when it grows and must be unlocked for
    // that.
    platform::LockedBlock<char> text(block);
    if (!text) {
      GlobalFree(block);
      return 0;
    }
    SendMessage(child, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.get() + used));
    used += static_cast<DWORD>(length);
    if (i + 1 < count) {
      text[used++] = '\r';
      text[used++] = '\n';
    }
    text[used] = '\0';
  }
  return block;
}

// Fills the child from CR LF lines; empty lines are dropped, long lines cut to 255 characters.
void addLines(HWND child, const char* text, DWORD size) {
  std::string line;
  DWORD at = 0;
  while (true) {
    line.clear();
    while (at < size && text[at] != '\0' && text[at] != '\r') {
      // Characters past the limit are still consumed, so the rest of a long line does not become
      // an item of its own.
      if (line.size() < kMaxLine) line.push_back(text[at]);
      ++at;
    }
    if (!line.empty()) SendMessage(child, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    if (at >= size || text[at] == '\0') return;
    ++at;  // the CR
    // A CR alone also ends a line, while a LF without a CR before it stays in the text. The input
    // a CR LF CR LF b gives the two items a and b.
    if (at < size && text[at] == '\n') ++at;
  }
}

// Takes over the block and frees it on each path, so the sender must not use it afterwards. A zero
// block just empties the list.
void setItems(HWND hwnd, HGLOBAL block) {
  HWND child = childOf(hwnd);
  if (child != 0) SendMessage(child, LB_RESETCONTENT, 0, 0);
  if (block == 0) return;
  if (child == 0) {  // the block was handed over all the same
    GlobalFree(block);
    return;
  }
  SendMessage(child, WM_SETREDRAW, 0, 0);
  if (platform::LockedBlock<const char> text(block); text) addLines(child, text.get(), GlobalSize(block));
  SendMessage(child, WM_SETREDRAW, 1, 0);
  InvalidateRect(child, nullptr, TRUE);
  GlobalFree(block);
}

// The child is built anew because a list box with owner-drawn items of fixed height asks for that
// height only when it is created. The items are saved before the old child goes, and the new font
// is stored before createChild, since onMeasureItem reads it.
void onSetFont(HWND hwnd, HFONT font, BOOL redraw) {
  HWND child = childOf(hwnd);
  if (font != GetWindowWord(hwnd, kWordFont)) {
    SetWindowWord(hwnd, kWordFont, font);
    if (child != 0) {
      HGLOBAL items = getItems(hwnd);
      DestroyWindow(child);
      createChild(hwnd);
      SendMessage(hwnd, OLM_SETITEMS, 0, MAKELPARAM(items, 0));
    } else {
      createChild(hwnd);
    }
    child = childOf(hwnd);
  }
  if (redraw && child != 0) InvalidateRect(child, nullptr, TRUE);
}

void onMeasureItem(HWND hwnd, MEASUREITEMSTRUCT* measure) {
  HDC dc = GetDC(hwnd);
  HFONT font = GetWindowWord(hwnd, kWordFont);
  HGDIOBJ oldFont = SelectObject(dc, font != 0 ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, oldFont);
  ReleaseDC(hwnd, dc);
  BITMAP bitmap{};
  GetObject(nvctl::selectedRadio(), sizeof bitmap, &bitmap);
  // Four extra pixels leave two above and two below the picture. A picture 16 high with a font 16
  // high gives 20; with a picture 13 high the font decides and gives 17. A picture that did not
  // load counts as height 0.
  measure->itemHeight =
      static_cast<UINT>(bitmap.bmHeight >= metrics.tmHeight ? bitmap.bmHeight + 4 : metrics.tmHeight + 1);
}

void drawRadio(HDC dc, const RECT& item, bool selected) {
  HBITMAP picture = selected ? nvctl::selectedRadio() : nvctl::emptyRadio();
  BITMAP bitmap{};
  if (picture == 0 || GetObject(picture, sizeof bitmap, &bitmap) == 0) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, picture);
  SetMapMode(memory, GetMapMode(dc));
  POINT size = {bitmap.bmWidth, bitmap.bmHeight};
  DPtoLP(memory, &size, 1);
  const int height = item.bottom - item.top;
  // Centres the picture: in an item 20 high, a picture 12 high starts 2 + (16 - 12) / 2 = 4 below
  // the item's top and leaves 4 below itself.
  const int top = item.top + 2 + ((height - 4) - bitmap.bmHeight) / 2;
  BitBlt(dc, item.left + 2, top, size.x, size.y, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// The four edges of the focus frame, each painted with the brush selected in the dc.
void frameEdges(HDC dc, const RECT& r, HBRUSH lightEdges, HBRUSH darkEdges) {
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  HGDIOBJ old = SelectObject(dc, lightEdges);
  // The strips are one pixel short, so the top right and bottom left corners stay unpainted.
  // Erasing uses the same strips and so covers just the pixels that drawing touched.
  PatBlt(dc, r.left, r.top, 1, height - 1, PATCOPY);
  PatBlt(dc, r.left, r.top, width - 1, 1, PATCOPY);
  SelectObject(dc, darkEdges);
  PatBlt(dc, r.right - 1, r.top + 1, 1, height - 1, PATCOPY);
  PatBlt(dc, r.left + 1, r.bottom - 1, width - 1, 1, PATCOPY);
  SelectObject(dc, old);
}

void drawFocus(HWND hwnd, HWND list, HDC dc, const RECT& r, bool focused) {
  if (focused) {
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    frameEdges(dc, r, white, grey);
    DeleteObject(white);
    DeleteObject(grey);
    return;
  }
  LOGBRUSH pattern{};
  HBRUSH source = backgroundBrush(hwnd);
  if (source == 0 || GetObject(source, sizeof pattern, &pattern) == 0) return;
  // The origin is changed on a copy, so the brush that the window words hold is left as it is.
  HBRUSH copy = CreateBrushIndirect(&pattern);
  POINT origin = {0, 0};
  ClientToScreen(list, &origin);
  // A brush takes up a new origin when it is selected after being unrealized, so this and
  // SetBrushOrg must come before the selection in frameEdges. The origin is the list's corner on
  // the screen, which lines up a patterned brush with the list.
  UnrealizeObject(copy);
  DWORD oldOrigin = SetBrushOrg(dc, origin.x, origin.y);
  frameEdges(dc, r, copy, copy);
  SetBrushOrg(dc, LOWORD(oldOrigin), HIWORD(oldOrigin));
  DeleteObject(copy);
}

// The label of an item: the text behind the first TAB, or the whole text without one.
void drawLabel(HWND hwnd, const DRAWITEMSTRUCT* item) {
  char text[kItemTextSize] = {};
  LRESULT length = SendMessage(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0);
  // A text that would not fit with its NUL is not fetched, and the label is then empty. Texts from
  // addLines have at most 255 characters and fit.
  if (length >= 0 && length < kItemTextSize)
    SendMessage(item->hwndItem, LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(text));
  const char* label = text;
  if (const char* tab = std::strchr(text, '\t'); tab != nullptr) {
    label = tab + 1;
    if (*label == '\0') MessageBeep(0);
  }
  RECT r = item->rcItem;
  r.left = static_cast<int16_t>(r.left + kLabelIndent);
  HFONT font = GetWindowWord(hwnd, kWordFont);
  HGDIOBJ oldFont = font != 0 ? SelectObject(item->hDC, font) : 0;
  DrawText(item->hDC, label, -1, &r, DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER);
  if (oldFont != 0) SelectObject(item->hDC, oldFont);
}

void drawEntire(HWND hwnd, const DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  if ((GetWindowLong(hwnd, GWL_STYLE) & OLS_CUSTOMCOLORS) != 0) {
    FillRect(dc, &item->rcItem, GetWindowWord(hwnd, kWordParentBrush));
  } else {
    HBRUSH grey = CreateSolidBrush(kLightGrey);
    FillRect(dc, &item->rcItem, grey);
    DeleteObject(grey);
    SetBkColor(dc, kLightGrey);
  }
  const COLORREF oldColour = SetTextColor(dc, static_cast<COLORREF>(GetWindowLong(hwnd, kWordTextColour)));
  // The item is first drawn whole as unselected and without focus; the selected picture and the
  // focus frame then go on top if the state asks for them.
  drawRadio(dc, item->rcItem, false);
  drawFocus(hwnd, item->hwndItem, dc, item->rcItem, false);
  drawLabel(hwnd, item);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColour);
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  if (selected) drawRadio(dc, item->rcItem, true);
  drawFocus(hwnd, item->hwndItem, dc, item->rcItem, (item->itemState & ODS_FOCUS) != 0);
}

void onDrawItem(HWND hwnd, const DRAWITEMSTRUCT* item) {
  const bool focused = (item->itemState & ODS_FOCUS) != 0;
  // An empty list box sends this index when the focus changes, so there is no item to draw, just
  // the frame.
  if (item->itemID == static_cast<UINT>(-1)) {
    drawFocus(hwnd, item->hwndItem, item->hDC, item->rcItem, focused);
    return;
  }
  switch (item->itemAction) {
    case ODA_DRAWENTIRE:
      drawEntire(hwnd, item);
      return;
    case ODA_SELECT:
      if ((item->itemState & ODS_SELECTED) != 0) {
        drawRadio(item->hDC, item->rcItem, true);
      } else {
        drawRadio(item->hDC, item->rcItem, false);
        drawFocus(hwnd, item->hwndItem, item->hDC, item->rcItem, false);
      }
      return;
    case ODA_FOCUS:
      drawFocus(hwnd, item->hwndItem, item->hDC, item->rcItem, focused);
      return;
    default:
      return;
  }
}

void onPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  LRESULT brush = SendMessage(GetParent(hwnd), WM_CTLCOLOR, dc, MAKELPARAM(hwnd, CTLCOLOR_OPTIONLIST));
  // The child draws its items under separate messages, so the parent's brush and colour are kept
  // in window words for them. The colour is read after the query, because the parent sets it in
  // this dc.
  SetWindowWord(hwnd, kWordParentBrush, LOWORD(brush));
  SetWindowLong(hwnd, kWordTextColour, static_cast<LONG>(GetTextColor(dc)));
  EndPaint(hwnd, &ps);
}

// The child's notifications that a list box gives its parent, with the option list as sender.
LRESULT forwardNotification(HWND hwnd, LPARAM lParam) {
  // The code is signed: LBN_ERRSPACE is -2 and arrives as 0xFFFE.
  const int code = static_cast<int16_t>(HIWORD(lParam));
  switch (code) {
    case LBN_ERRSPACE:
    case LBN_SELCHANGE:
    case LBN_DBLCLK:
    case LBN_SETFOCUS:
    case LBN_KILLFOCUS:
      return SendMessage(GetParent(hwnd), WM_COMMAND, GetWindowWord(hwnd, GWW_ID),
                         MAKELPARAM(hwnd, HIWORD(lParam)));
    default:
      return 0;
  }
}

// List box messages that the option list passes to its child: WM_USER+1..+28 less +4, +14, +23.
bool isForwardedListMessage(UINT message) {
  if (message < WM_USER + 1 || message > WM_USER + 28) return false;
  const UINT n = message - WM_USER;
  return n != 4 && n != 14 && n != 23;
}

}  // namespace

PLT_API LRESULT OPTIONLISTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      onCreate(hwnd);
      return 0;
    case WM_DESTROY:
      // Just the own brush is deleted; the one from WM_CTLCOLOR belongs to the parent.
      if (HBRUSH own = GetWindowWord(hwnd, kWordOwnBrush); own != 0) DeleteObject(own);
      SetWindowWord(hwnd, kWordOwnBrush, 0);
      return 0;
    case WM_SIZE:
      if (HWND child = childOf(hwnd); child != 0) MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (HWND child = childOf(hwnd); child != 0) SetFocus(child);
      return 0;
    case WM_PAINT:
      onPaint(hwnd);
      return 0;
    case WM_CTLCOLOR:
      return backgroundBrush(hwnd);
    case WM_MEASUREITEM:
      onMeasureItem(hwnd, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      onDrawItem(hwnd, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_SETFONT:
      onSetFont(hwnd, static_cast<HFONT>(wParam), static_cast<BOOL>(lParam != 0));
      return 0;
    case WM_GETFONT:
      return GetWindowWord(hwnd, kWordFont);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_COMMAND:
      if (wParam == kChildId) return forwardNotification(hwnd, lParam);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case OLM_GETITEMS:
      return getItems(hwnd);
    case OLM_SETITEMS:
      setItems(hwnd, LOWORD(lParam));
      return 0;
    default:
      if (isForwardedListMessage(message)) {
        HWND child = childOf(hwnd);
        return child != 0 ? SendMessage(child, message, wParam, lParam) : LB_ERR;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

PLT_API LRESULT LISTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Tab goes up to the option list instead of the list box, which would otherwise take the key
  // itself.
  if (message == WM_KEYDOWN && wParam == VK_TAB) return SendMessage(GetParent(hwnd), message, wParam, lParam);
  if (g_listBoxProc == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  return CallWindowProc(g_listBoxProc, hwnd, message, wParam, lParam);
}
