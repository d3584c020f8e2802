// The combo box editor of sheet cells: kxSSComboBox, an edit part (SSEditComboBox) for editable
// types and a drop-down list (SSListBox) that is a child of the desktop, and the sheet's own
// SSComboBox over it. While a combo editor (or its edit part) has the focus, the desktop's
// procedure gives the list the active cell's colours.
#include <algorithm>

#include "attributes.h"
#include "cell_types.h"
#include "gdi.h"
#include "kernel.h"
#include "pools.h"
#include "sheet_window.h"
#include "user/controls.h"

namespace sheet {
namespace {

// Byte offsets of three 16-bit window words kept with the combo: the list's handle at 0, the
// dropped flag at 2, the edit part's handle at 4. Together they fill the 6 bytes of cbWndExtra
// that the class is registered with, so a further word needs a larger cbWndExtra.
constexpr int kListWord = 0, kDroppedWord = 2, kEditWord = 4;
constexpr UINT kAddText = WM_USER + 3, kCurrentItem = WM_USER + 7, kClearItems = WM_USER + 11,
               kSelectItem = WM_USER + 14, kDrop = WM_USER + 15;
// Posted to the sheet's window, not to the combo, so it belongs to a different set of WM_USER
// numbers than the messages above.
constexpr UINT kTabMove = WM_USER + 6;
// The list is a child of the desktop, so GetParent cannot lead from it to its combo or sheet;
// these properties on the list do. The desktop carries kSpreadProp as well, naming the sheet whose
// colours are wanted at the moment.
constexpr LPCSTR kSpreadProp = "HWNDSPREAD", kComboProp = "HWNDCOMBO";
constexpr int kEditLimit = 150, kMostLines = 6;

// The procedures of the base classes, filled in by registerComboEditorClasses and shared by all
// windows of each class. The editor procedures hand on to them what they do not handle.
WNDPROC listBase = nullptr, editBase = nullptr, comboBase = nullptr;
// The desktop's own procedure while the colouring one stands in front of it.
LONG desktopPrevious = 0;

HWND listOf(HWND combo) { return static_cast<HWND>(GetWindowWord(combo, kListWord)); }
HWND editOf(HWND combo) { return static_cast<HWND>(GetWindowWord(combo, kEditWord)); }
bool isDropped(HWND combo) { return GetWindowWord(combo, kDroppedWord) != 0; }
// The handle may come from a window property that has outlived its window, hence the IsWindow test
// before the sheet is looked up. A null result means there is no sheet, and editable() accepts it
// as not editable.
Sheet* sheetOfWindow(HWND sheetWindow) { return sheetWindow != 0 && IsWindow(sheetWindow) ? sheetOf(sheetWindow) : nullptr; }
Sheet* comboSheet(HWND combo) { return sheetOfWindow(GetParent(combo)); }
bool down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The active cell's type lets the user type into the combo (style 0x02).
bool editable(Sheet* s) { return s != nullptr && (typeStyle(CELLTYPEOF(*s, s->activeCol, s->activeRow)) & 0x02) != 0; }

// The active cell's colours into the DC; the brush of its background.
HBRUSH activeCellColours(Sheet& s, HDC dc) {
  int back = 0, text = 0;
  SHEETCOLORSOF(s, s.activeCol, s.activeRow, &back, &text);
  return setPoolColours(dc, back, text);
}

// Gives 0 when the pool has no entry; the callers then keep the font that the window or device
// context already has.
HFONT activeCellFont(Sheet& s) {
  const FontEntry* font = FONTPOOLGET(SHEETCELLFONT(s, s.activeCol, s.activeRow));
  return font != nullptr ? font->font : 0;
}

// The property is rewritten on each call, but the procedure is swapped only while none is saved. A
// second swap would save SS_DESKTOPPROC as its own predecessor, and it would then call itself
// without end. So when the focus goes from one sheet's combo to another's, only the property
// changes.
void installDesktopProc(HWND sheetWindow) {
  HWND desktop = GetDesktopWindow();
  SetProp(desktop, kSpreadProp, sheetWindow);
  if (desktopPrevious == 0) desktopPrevious = SetWindowLong(desktop, GWL_WNDPROC, WndProcToLong(SS_DESKTOPPROC));
}

// Clearing desktopPrevious lets the next installDesktopProc swap the procedure again. With nothing
// installed, the call only removes the property, so the focus and destroy paths may both make it.
void removeDesktopProc() {
  HWND desktop = GetDesktopWindow();
  if (desktopPrevious != 0) SetWindowLong(desktop, GWL_WNDPROC, desktopPrevious);
  desktopPrevious = 0;
  RemoveProp(desktop, kSpreadProp);
}

void closeList(HWND combo) {
  SetWindowWord(combo, kDroppedWord, 0);
  ShowWindow(listOf(combo), SW_HIDE);
  InvalidateRect(combo, nullptr, FALSE);
}

// The list's current item as the combo's text (and the edit part's for an editable type).
void takeListSelection(HWND combo) {
  HWND list = listOf(combo);
  // Cleared first so that the combo ends up empty when nothing is selected (LB_GETCURSEL gives -1)
  // or when the item's text is too long to fetch.
  SetWindowText(combo, "");
  int item = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  if (item >= 0) {
    char text[256] = {};
    // LB_GETTEXT takes no buffer size, so the length is tested beforehand: 255 characters and the
    // terminator just fit, and a longer text is not fetched.
    if (SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0) < static_cast<LRESULT>(sizeof text))
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    SetWindowText(combo, text);
    // Both windows need the text: WM_SETTEXT stores it in the combo itself, while WM_GETTEXT of an
    // editable combo is answered by the edit part.
    if (editable(comboSheet(combo))) SetWindowText(editOf(combo), text);
  } else if (editable(comboSheet(combo))) {
    SetWindowText(editOf(combo), "");
  }
  InvalidateRect(combo, nullptr, FALSE);
}

void toggleList(HWND combo) {
  if (isDropped(combo)) {
    closeList(combo);
    return;
  }
  Sheet* s = comboSheet(combo);
  SheetWindow* w = s != nullptr ? windowOf(*s) : nullptr;
  // The flag is up only for the duration of the drop message, during which the list is filled with
  // its font, placed and shown.
  if (w != nullptr) w->entering = true;
  SendMessage(combo, kDrop, 1, 0);
  if (w != nullptr && sheetOfWindow(s->window) != nullptr) w->entering = false;
}

// WM_USER+15: the list under the combo (above it near the screen's bottom), at most six lines.
void dropList(HWND combo) {
  HWND list = listOf(combo), focus = GetFocus();
  int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  // Without the focus in the combo or its edit part, or with no items, the list stays closed and
  // the dropped word stays 0.
  if ((focus != combo && focus != editOf(combo)) || count <= 0) return;
  Sheet* s = comboSheet(combo);
  // The word is set before the repaint is asked for, because paintCombo reads it to draw the
  // button pressed.
  SetWindowWord(combo, kDroppedWord, 1);
  InvalidateRect(combo, nullptr, FALSE);
  HFONT font = s != nullptr ? activeCellFont(*s) : 0;
  if (font != 0) SendMessage(list, WM_SETFONT, font, 0);
  HDC dc = GetDC(list);
  HGDIOBJ previous = font != 0 ? SelectObject(dc, font) : 0;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  if (previous != 0) SelectObject(dc, previous);
  ReleaseDC(list, dc);
  int lines = std::min(count, kMostLines);
  // Up to six lines and two pixels for the border. Ten items in a font 16 high give 16 * 6 + 2 =
  // 98.
  int height = metrics.tmHeight * lines + 2;
  RECT r{};
  GetWindowRect(combo, &r);
  int top = r.bottom;
  // On a screen 600 high, a list of 98 under a combo spanning 550 to 570 would reach 668, so it
  // goes to 550 - 98 = 452. The lower bound of 0 keeps its first line visible when there is too
  // little room above.
  if (top + height >= GetSystemMetrics(SM_CYSCREEN)) top = std::max(r.top - height, 0);
  int item = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  if (item <= lines) SendMessage(list, LB_SETTOPINDEX, 0, 0);
  // Neither this call nor ShowWindow activates the list: the focus stays in the combo or its edit
  // part, and the combo passes the keys on to the open list.
  SetWindowPos(list, 0, r.left, top, r.right - r.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(list, SW_SHOWNOACTIVATE);
  // Selecting the same item again, now that the list has its final height, makes the list box
  // scroll it into view.
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

// The combo button's face, its light and dark edges swapped while pressed.
void paintButton(HDC dc, const RECT& r, bool pressed) {
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &r, face);
  DeleteObject(face);
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)), dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old = SelectObject(dc, pressed ? dark : light);
  // One pen draws the left and top edges; the other continues from the current position at the top
  // right, down the right edge and back along the bottom. The order of the LineTo calls therefore
  // matters.
  MoveTo(dc, r.left, r.bottom - 1);
  LineTo(dc, r.left, r.top);
  LineTo(dc, r.right - 1, r.top);
  SelectObject(dc, pressed ? light : dark);
  LineTo(dc, r.right - 1, r.bottom - 1);
  LineTo(dc, r.left, r.bottom - 1);
  // The old pen goes back before the two are deleted, since a pen must not be deleted while it is
  // selected into a device context.
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(dark);
}

// The picture is composed in a memory bitmap and copied to the screen in one step; with
// WM_ERASEBKGND answered by 1, nothing is erased in between and the combo does not flicker.
// BeginPaint and EndPaint run even without a sheet or with an empty client area, as otherwise the
// window would stay invalid and WM_PAINT would keep coming.
void paintCombo(HWND combo) {
  PAINTSTRUCT ps;
  HDC screen = BeginPaint(combo, &ps);
  RECT client{};
  GetClientRect(combo, &client);
  int width = client.right, height = client.bottom;
  Sheet* s = comboSheet(combo);
  SheetWindow* w = s != nullptr ? windowOf(*s) : nullptr;
  if (s != nullptr && width > 0 && height > 0) {
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    FillRect(dc, &client, activeCellColours(*s, dc));
    // comboSetFocus and inButton use the same width and the same fallback of 16. The three must
    // agree, or the edit part and the clicks would not match the button as drawn.
    int buttonWidth = w != nullptr ? w->comboButtonWidth : 16;
    RECT button{static_cast<int16_t>(width - buttonWidth), 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    paintButton(dc, button, isDropped(combo));
    int cx = (button.left + button.right) / 2, cy = height / 2 - 1;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // A down arrow of four rows. LineTo leaves out its end point, so the first row runs from cx -
    // 3 to cx + 3, 7 pixels, and the next ones have 5, 3 and 1.
    for (int i = 0; i < 4; ++i) {
      MoveTo(dc, cx - 3 + i, cy + i);
      LineTo(dc, cx + 4 - i, cy + i);
    }
    SelectObject(dc, oldPen);
    // For an editable type the edit part lies over this area and shows the text itself.
    if (!editable(s)) {
      char text[256] = {};
      GetWindowText(combo, text, sizeof text);
      HFONT font = activeCellFont(*s);
      HGDIOBJ oldFont = font != 0 ? SelectObject(dc, font) : 0;
      SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      RECT textRect{2, 1, static_cast<int16_t>(width - buttonWidth), static_cast<int16_t>(height)};
      DrawText(dc, text, -1, &textRect, DT_NOPREFIX | DT_SINGLELINE);
      if (oldFont != 0) SelectObject(dc, oldFont);
    }
    BitBlt(screen, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  EndPaint(combo, &ps);
}

void comboCreate(HWND combo) {
  HWND sheetWindow = GetParent(combo);
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(combo, GWW_HINSTANCE));
  // As a child of the desktop the list can reach beyond the sheet's window. The price is that it
  // is neither hidden nor destroyed along with the combo; WM_SHOWWINDOW and comboDestroy see to
  // that.
  HWND list = CreateWindow("SSListBox", "", WS_CHILD | WS_BORDER | WS_VSCROLL, 0, 0, 0, 0, GetDesktopWindow(), 0,
                           instance, nullptr);
  HWND edit = CreateWindow("SSEditComboBox", "", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 0, 0, combo, 0, instance, nullptr);
  if (list != 0) {
    // Until these properties are set, SS_LISTBOXPROC finds no sheet and passes the list's messages
    // straight to the list box procedure.
    SetProp(list, kSpreadProp, sheetWindow);
    SetProp(list, kComboProp, combo);
  }
  if (edit != 0) SendMessage(edit, EM_LIMITTEXT, kEditLimit, 0);
  SetWindowWord(combo, kListWord, list);
  SetWindowWord(combo, kDroppedWord, 0);
  SetWindowWord(combo, kEditWord, edit);
}

void comboDestroy(HWND combo) {
  HWND list = listOf(combo), edit = editOf(combo);
  if (list != 0 && IsWindow(list)) {
    // With the properties gone first, the messages of the list's destruction go to the base
    // procedure and no longer reach the sheet or the combo.
    RemoveProp(list, kSpreadProp);
    RemoveProp(list, kComboProp);
    DestroyWindow(list);
  }
  if (edit != 0 && IsWindow(edit)) DestroyWindow(edit);
  // The desktop's procedure is given back only if it is serving this combo's sheet; a combo of
  // another sheet may have taken it over in the meantime.
  if (GetProp(GetDesktopWindow(), kSpreadProp) == GetParent(combo)) removeDesktopProc();
}

void comboSetFocus(HWND combo) {
  Sheet* s = comboSheet(combo);
  SetProp(listOf(combo), kSpreadProp, GetParent(combo));
  if (s == nullptr) return;
  // A combo that cannot be typed into keeps the focus itself and installs the desktop procedure
  // here. An editable one passes the focus to its edit part, whose own WM_SETFOCUS does the
  // installing.
  if (!editable(s)) {
    installDesktopProc(s->window);
    return;
  }
  HWND edit = editOf(combo);
  SheetWindow* w = windowOf(*s);
  if (HFONT font = activeCellFont(*s)) SendMessage(edit, WM_SETFONT, font, 0);
  char text[256] = {};
  // Asked of DefWindowProc directly: a WM_GETTEXT sent to the combo would be answered by the edit
  // part, which is only now about to receive this text.
  DefWindowProc(combo, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  SetWindowText(edit, text);
  RECT client{};
  GetClientRect(combo, &client);
  MoveWindow(edit, 0, 0, client.right - (w != nullptr ? w->comboButtonWidth : 16), client.bottom, FALSE);
  ShowWindow(edit, SW_SHOWNOACTIVATE);
  UpdateWindow(edit);
  SetFocus(edit);
}

void comboKillFocus(HWND combo, HWND gaining) {
  // The list taking the focus is still part of using the combo, so it stays open. When the focus
  // goes to the edit part instead, the list is closed, but for an editable type the desktop
  // procedure is left to the edit part's WM_SETFOCUS and WM_KILLFOCUS.
  if (gaining != 0 && gaining == listOf(combo)) return;
  closeList(combo);
  if (!editable(comboSheet(combo))) removeDesktopProc();
}

// Home, End and the arrows move the selection of a closed list.
void stepSelection(HWND combo, WPARAM key) {
  HWND list = listOf(combo);
  int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  if (count <= 0) return;
  // With nothing selected item is -1, and both Down and Up then choose item 0. At either end the
  // selection stays put: of three items, Down on item 2 gives 2 again, and the text is not taken
  // anew.
  int item = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)), next = item;
  switch (key) {
    case VK_END: next = count - 1; break;
    case VK_HOME: next = 0; break;
    case VK_RIGHT: case VK_DOWN: next = item < 0 ? 0 : std::min(item + 1, count - 1); break;
    case VK_LEFT: case VK_UP: next = item <= 0 ? 0 : item - 1; break;
    default: return;
  }
  if (next == item) return;
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
  takeListSelection(combo);
}

bool inButton(HWND combo, LPARAM point) {
  RECT client{};
  GetClientRect(combo, &client);
  Sheet* s = comboSheet(combo);
  int buttonWidth = s != nullptr && windowOf(*s) != nullptr ? windowOf(*s)->comboButtonWidth : 16;
  // The casts through int16_t keep coordinates left of or above the window negative. With a client
  // 100 wide and a button of 16, x from 84 to 99 counts as the button.
  int x = static_cast<int16_t>(LOWORD(point)), y = static_cast<int16_t>(HIWORD(point));
  return !(x < client.right - buttonWidth || x >= client.right || y < 1 || y >= client.bottom);
}

// The Tab, Enter and Esc handling the combo and its list share; -1 for another key.
LRESULT leavingKey(Sheet& s, WPARAM key, WPARAM wParam, LPARAM lParam, bool enterResultWhenEaten) {
  // A result of 0 or more means that the key has been dealt with, and both callers return it at
  // once. Enter on a key that was eaten is the one case where their results differ, chosen by
  // enterResultWhenEaten.
  HWND hwnd = s.window;
  switch (key) {
    case VK_TAB:
      if (s.moveAfterEdit) {
        // Posted rather than sent, so the sheet moves on only after this key's handler has
        // returned.
        PostMessage(hwnd, kTabMove, wParam, lParam);
        return 1;
      }
      if (editorKeyEaten(s, key)) return 0;
      // With lParam 0, WM_NEXTDLGCTL reads wParam as a direction: 0 for the next control, nonzero
      // for the previous one.
      PostMessage(GetParent(hwnd), WM_NEXTDLGCTL, down(VK_SHIFT) ? 1 : 0, 0);
      return 1;
    case VK_RETURN:
      if (editorKeyEaten(s, key)) return enterResultWhenEaten ? 1 : 0;
      EDITORENTERKEY(s);
      return 1;
    case VK_ESCAPE: return editorEscapeKey(s);
    default: return -1;
  }
}

bool isArrowOrHomeEnd(WPARAM key) {
  return key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

// The list item under a point of the list's client area, at most the last.
int itemAt(HWND list, int y) {
  int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  // At least 1, so that a zero height or the error value -1 cannot spoil the division below.
  int height = std::max<int>(static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)), 1);
  int item = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)) + std::max(y, 0) / height;
  return std::min(item, count - 1);
}

void listFollowsMouse(HWND list, HWND combo, int y) {
  RECT client{};
  GetClientRect(list, &client);
  int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  int item = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  // Outside the list each mouse move steps one item through an arrow key message, which lets the
  // list box scroll by itself. SS_LISTBOXPROC tells the combo of the change while handling that
  // key, so only the branch for a point inside sends WM_COMMAND.
  if (y >= client.bottom) {
    if (item < count - 1) SendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
  } else if (y < 0) {
    if (item > 0) SendMessage(list, WM_KEYDOWN, VK_UP, 0);
  } else {
    int under = itemAt(list, y);
    if (under != item) {
      SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(under), 0);
      SendMessage(combo, WM_COMMAND, 0, MAKELPARAM(0, 1));
    }
  }
}

}  // namespace

// SSListBox, kxSSComboBox, SSEditComboBox and SSComboBox, in that order. The first that cannot
// be registered (its base class missing, or RegisterClass refusing it) stops the rest: SSComboBox
// is registered only with its list and edit part, so a combo cell never gets a broken editor.
// False when any of them is not registered.
bool registerComboEditorClasses(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = KXSSCOMBOBOXWNDFN;
  wc.cbWndExtra = 6;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "kxSSComboBox";
  struct Super {
    const char* name;
    const char* base;
    WNDPROC proc;
    WNDPROC* baseProc;
    UINT extraStyle;
  };
  // Each class is a copy of its base's class data with another procedure, name and added styles.
  // SSComboBox thus inherits the extra window bytes of kxSSComboBox, which hold the list, the
  // dropped flag and the edit part.
  const Super supers[] = {{"SSListBox", "ListBox", SS_LISTBOXPROC, &listBase, CS_GLOBALCLASS | CS_SAVEBITS},
                          {"SSEditComboBox", "Edit", SS_EDITCOMBOBOXPROC, &editBase, CS_GLOBALCLASS},
                          {"SSComboBox", "kxSSComboBox", SS_COMBOBOXPROC, &comboBase, CS_GLOBALCLASS}};
  for (const Super& super : supers) {
    // SSComboBox is built on kxSSComboBox, so that class is registered just before its data is
    // read, and only once the list and edit classes exist.
    if (super.proc == SS_COMBOBOXPROC && RegisterClass(&wc) == 0) return false;
    WNDCLASS copy{};
    // Asked without an instance first, which finds the system's own classes, then with the
    // instance.
    if (!GetClassInfo(0, super.base, &copy) && !GetClassInfo(instance, super.base, &copy)) return false;
    *super.baseProc = copy.lpfnWndProc;
    copy.lpfnWndProc = super.proc;
    copy.hInstance = instance;
    copy.style |= super.extraStyle;
    copy.lpszClassName = super.name;
    if (RegisterClass(&copy) == 0) return false;
  }
  return true;
}

}  // namespace sheet

using namespace sheet;

PLT_API LRESULT KXSSCOMBOBOXWNDFN(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  Sheet* s = comboSheet(combo);
  switch (message) {
    case WM_CREATE: comboCreate(combo); return 0;
    case WM_DESTROY: comboDestroy(combo); return 0;
    case WM_SETFOCUS: comboSetFocus(combo); return 0;
    case WM_KILLFOCUS: comboKillFocus(combo, static_cast<HWND>(wParam)); return 0;
    case WM_SETFONT:
      for (HWND child : {listOf(combo), editOf(combo)})
        if (child != 0) SendMessage(child, WM_SETFONT, wParam, lParam);
      return 0;
    case WM_GETTEXT: case WM_GETTEXTLENGTH:
      // The edit part holds what the user has typed; the combo's own text may be older.
      if (editable(s) && editOf(combo) != 0) return SendMessage(editOf(combo), message, wParam, lParam);
      return DefWindowProc(combo, message, wParam, lParam);
    case WM_SETTEXT:
      InvalidateRect(combo, nullptr, FALSE);
      return DefWindowProc(combo, message, wParam, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paintCombo(combo); return 0;
    case WM_SHOWWINDOW:
      // Hiding the combo does not hide its list, which is the desktop's child, so the list is
      // hidden here.
      if (wParam == 0) {
        SetWindowWord(combo, kDroppedWord, 0);
        ShowWindow(listOf(combo), SW_HIDE);
      }
      return DefWindowProc(combo, message, wParam, lParam);
    // Comes from the edit part, which asks its parent for colours; the list asks the desktop
    // instead.
    case WM_CTLCOLOR:
      if (s == nullptr) return DefWindowProc(combo, message, wParam, lParam);
      return static_cast<LRESULT>(activeCellColours(*s, static_cast<HDC>(wParam)));
    case WM_MOUSEACTIVATE: {
      HWND focus = GetFocus();
      // The focus is not set again when the combo or its edit part has it. Refocusing an editable
      // combo would close the open list through WM_KILLFOCUS, and the click on the button that
      // follows would open it again instead of closing it.
      if (focus == 0 || (focus != combo && GetParent(focus) != combo)) SetFocus(combo);
      return MA_ACTIVATE;
    }
    case WM_KEYDOWN:
      if (isDropped(combo)) return SendMessage(listOf(combo), message, wParam, lParam);
      stepSelection(combo, wParam);
      return DefWindowProc(combo, message, wParam, lParam);
    case WM_CHAR:
      if (editable(s)) return SendMessage(editOf(combo), message, wParam, lParam);
      // The list box finds the item for the typed character; the combo then takes over its text.
      SendMessage(listOf(combo), message, wParam, lParam);
      takeListSelection(combo);
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 0x20000000 of lParam tells that Alt is held: Alt+Up and Alt+Down open or close a list
      // that has items.
      if (SendMessage(listOf(combo), LB_GETCOUNT, 0, 0) > 0 && (lParam & 0x20000000) &&
          (wParam == VK_UP || wParam == VK_DOWN)) {
        toggleList(combo);
        return 0;
      }
      return DefWindowProc(combo, message, wParam, lParam);
    case WM_COMMAND:
      // The high word is the notification code, 1 for a changed selection. SS_LISTBOXPROC sends it
      // with 0 in place of the list's handle.
      if (HIWORD(lParam) == 1) {
        takeListSelection(combo);
        return 0;
      }
      return DefWindowProc(combo, message, wParam, lParam);
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
      // In an editable combo only the button works the list; in any other a click anywhere does.
      if (editable(s) && !inButton(combo, lParam)) return DefWindowProc(combo, message, wParam, lParam);
      toggleList(combo);
      return 0;
    case kDrop: dropList(combo); return 0;
    // Users of the combo reach the list's items through these messages and need not know the
    // list's handle.
    case kAddText: return SendMessage(listOf(combo), LB_ADDSTRING, wParam, lParam);
    case kCurrentItem: return SendMessage(listOf(combo), LB_GETCURSEL, wParam, lParam);
    case kClearItems: return SendMessage(listOf(combo), LB_RESETCONTENT, wParam, lParam);
    case kSelectItem: return SendMessage(listOf(combo), LB_SETCURSEL, wParam, lParam);
    default: return DefWindowProc(combo, message, wParam, lParam);
  }
}

namespace {

// Owner-drawn items: as high as the font of the combo's device context.
void measureItem(HWND combo, MEASUREITEMSTRUCT& item) {
  HDC dc = GetDC(combo);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  ReleaseDC(combo, dc);
  item.itemHeight = static_cast<UINT>(metrics.tmHeight);
}

// An owner-drawn item: its rectangle filled with the background and its text at the corner, in
// the highlight colours when selected and the active cell's otherwise; a focus rectangle on top.
void drawItem(Sheet& s, const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  HBRUSH background;
  if (item.itemState & ODS_SELECTED) {
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    background = colorPoolBrush(COLORPOOLADD(GetSysColor(COLOR_HIGHLIGHT)));
    if (background == 0) background = PltSysColorBrush(COLOR_HIGHLIGHT);  // the colour pool is full
  } else {
    background = activeCellColours(s, dc);
  }
  FillRect(dc, &item.rcItem, background);
  char text[256] = {};
  LRESULT length = SendMessage(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
  // A negative length is the list's error value, as for an item number of -1 in an empty list;
  // then, and for a text that does not fit, only the background is drawn.
  if (length >= 0 && length < static_cast<LRESULT>(sizeof text)) {
    SendMessage(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
    TextOut(dc, item.rcItem.left, item.rcItem.top, text, static_cast<int>(length));
  }
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

}  // namespace

PLT_API LRESULT SS_COMBOBOXPROC(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  Sheet* s = comboSheet(combo);
  if (message == WM_MEASUREITEM) {
    measureItem(combo, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    return 1;
  }
  if (message == WM_DRAWITEM && s != nullptr) {
    drawItem(*s, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return 1;
  }
  if (s == nullptr || windowOf(*s) == nullptr || message != WM_KEYDOWN)
    return EDITORKEYPROC(comboBase, combo, message, wParam, lParam, EditorClassKind::kOther);
  EDITORFIRSTKEY(*s);
  // The sheet gets its say before the combo: first the keys that leave the editor, then Ctrl with
  // an arrow, Home or End, then F1, then whatever editorKeyEaten claims. Only what is left reaches
  // the combo's own key handling.
  LRESULT leaving = leavingKey(*s, wParam, wParam, lParam, true);
  if (leaving >= 0) return leaving;
  if (isArrowOrHomeEnd(wParam) && down(VK_CONTROL)) {
    SendMessage(s->window, WM_KEYDOWN, wParam, lParam);
    return 0;
  }
  if (wParam == VK_F1) {
    SendMessage(s->window, WM_KEYDOWN, wParam, lParam);
    return 0;
  }
  if (editorKeyEaten(*s, wParam)) return 0;
  return CallWindowProc(comboBase, combo, message, wParam, lParam);
}

PLT_API LRESULT SS_EDITCOMBOBOXPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = GetParent(edit);
  switch (message) {
    case WM_SETFOCUS:
      installDesktopProc(GetParent(combo));
      break;
    case WM_KILLFOCUS:
      removeDesktopProc();
      break;
    case WM_KEYDOWN:
      // Up and Down do nothing useful in a single line, so they go to the combo, which steps the
      // selection or passes them to the open list.
      if (wParam == VK_UP || wParam == VK_DOWN) {
        SendMessage(combo, message, wParam, lParam);
        return 0;
      }
      break;
    case WM_SYSKEYDOWN: SendMessage(combo, message, wParam, lParam); break;
    default: break;
  }
  return sheetEditorKeyProc(GetParent(combo), editBase, edit, message, wParam, lParam, EditorClassKind::kOther);
}

PLT_API LRESULT SS_LISTBOXPROC(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND sheetWindow = static_cast<HWND>(GetProp(list, kSpreadProp));
  HWND combo = static_cast<HWND>(GetProp(list, kComboProp));
  Sheet* s = sheetOfWindow(sheetWindow);
  if (s == nullptr || windowOf(*s) == nullptr) return CallWindowProc(listBase, list, message, wParam, lParam);
  switch (message) {
    case WM_SETFOCUS:
      InvalidateRect(list, nullptr, TRUE);
      UpdateWindow(list);
      break;
    case WM_KEYDOWN: {
      EDITORFIRSTKEY(*s);
      LRESULT leaving = leavingKey(*s, wParam, wParam, lParam, false);
      if (leaving >= 0) return leaving;
      bool arrow = wParam == VK_LEFT || wParam == VK_UP || wParam == VK_RIGHT || wParam == VK_DOWN;
      if (arrow && down(VK_CONTROL)) {
        SendMessage(sheetWindow, WM_KEYDOWN, wParam, lParam);
        return 0;
      }
      if (wParam == VK_F1) {
        SendMessage(sheetWindow, WM_KEYDOWN, wParam, lParam);
        return 0;
      }
      if (arrow && editorKeyEaten(*s, wParam)) return 0;
      // The list box moves its selection first; the combo, told afterwards, reads the new current
      // item.
      LRESULT result = CallWindowProc(listBase, list, message, wParam, lParam);
      if (combo != 0) SendMessage(combo, WM_COMMAND, 0, MAKELPARAM(0, 1));
      return result;
    }
    case WM_MOUSEACTIVATE: return 0;
    case WM_MOUSEMOVE:
      if (!(wParam & MK_LBUTTON)) break;
      // The button went down in another window that still holds the mouse. That window gets a
      // button-up to end its press, and a new press starts in the list, which then takes the
      // capture, so one drag can run from the combo into the list.
      if (HWND holder = GetCapture(); holder != 0 && holder != list) {
        SendMessage(holder, WM_LBUTTONUP, 0, 0);
        SendMessage(list, WM_LBUTTONDOWN, wParam, lParam);
        return 0;
      }
      listFollowsMouse(list, combo, static_cast<int16_t>(HIWORD(lParam)));
      return 0;
    case WM_LBUTTONDOWN: {
      int item = itemAt(list, static_cast<int16_t>(HIWORD(lParam)));
      if (item != static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0))) {
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
        if (combo != 0) SendMessage(combo, WM_COMMAND, 0, MAKELPARAM(0, 1));
      }
      // The capture keeps the mouse moves coming while the pointer is outside the list, which
      // listFollowsMouse needs for stepping beyond its edges.
      SetCapture(list);
      return 0;
    }
    case WM_LBUTTONUP:
      ReleaseCapture();
      // Letting go of the button over the list accepts the choice the same way Enter does.
      EDITORENTERKEY(*s);
      return 0;
    default: break;
  }
  return sheetEditorKeyProc(sheetWindow, listBase, list, message, wParam, lParam, EditorClassKind::kOther);
}

PLT_API LRESULT SS_DESKTOPPROC(HWND desktop, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC previous = LongToWndProc(desktopPrevious);
  // A list box asks its parent for its colours, and the list's parent is the desktop. If the sheet
  // named by the property no longer exists, the message goes on to the desktop's own procedure.
  if (message == WM_CTLCOLOR) {
    if (Sheet* s = sheetOfWindow(static_cast<HWND>(GetProp(desktop, kSpreadProp))))
      return static_cast<LRESULT>(activeCellColours(*s, static_cast<HDC>(wParam)));
  }
  return previous != nullptr ? CallWindowProc(previous, desktop, message, wParam, lParam)
                             : DefWindowProc(desktop, message, wParam, lParam);
}
