// The tool box's window: creation with its grid, the mouse and mnemonic handling of its tools,
// its requests, its off-screen painting, and the fit of a filling child to its owner.
#include <algorithm>
#include <cstring>

#include "base/window_block.h"
#include "gdi.h"
#include "lists/button_window.h"
#include "lists/tool_box_internal.h"

namespace {

using namespace pltdll::toolbox;

// Runs the window of a tool grid whose state sits in a global block, its handle kept in window
// word 0. WM_CREATE allocates that block, WM_DESTROY frees it, and the other messages,
// WM_NCACTIVATE aside, lock it and go through dispatch to the handlers here or to the tool list
// functions. Handlers that send messages to the owner or parent report whether the window
// survived, because the record is gone once it did not. KXCREATETOOLBOX works out the size first
// and stores the grid fields after CreateWindow returns, so WM_CREATE runs while they are still
// zero.
struct RecordLock : pltdll::WindowBlockLock<ToolBoxRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, 0) {}
};

// Toggles win over momentary when both bits are set, and exclusive is what remains when neither
// is. kToolFit is kept beside the mode, as it combines with each of them.
LONG modeOfStyle(LONG style) {
  LONG mode = (style & kToolToggles) ? kToolToggles : (style & kToolMomentary) ? kToolMomentary : kToolExclusive;
  return mode | (style & kToolFit);
}

LRESULT create(HWND hwnd, const CREATESTRUCT& cs) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ToolBoxRecord));
  if (handle == 0) return -1;
  // The handle must be in the window word before RecordLock is built, since the lock finds the
  // block through it.
  SetWindowWord(hwnd, 0, handle);
  {
    RecordLock r(hwnd);
    COLORREF face = GetSysColor(COLOR_BTNFACE), text = GetSysColor(COLOR_BTNTEXT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF white = RGB(255, 255, 255);
    r->colours = ToolBoxColors{face, face, text, face, shadow, white, text, face, white, shadow, text};
    r->mode = modeOfStyle(cs.style);
    // Index 0 is a real tool, so the zero-filled value would not mean "none".
    r->tracked = -1;
  }
  SendMessage(hwnd, WM_NCACTIVATE, 1, 0);
  return DefWindowProc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
}

void destroy(HWND hwnd) {
  // The parent hears of the end while the record and the tools still exist.
  SendMessage(GetParent(hwnd), TOOLBOX_DESTROYED, GetWindowWord(hwnd, GWW_ID), 0);
  {
    // The guard closes before freeWindowBlock, so the block is not locked when it goes. The tools
    // own pictures and texts of their own, which freeing the record alone would leave behind.
    RecordLock r(hwnd);
    if (r) releaseTools(*r);
  }
  pltdll::freeWindowBlock(hwnd, 0);
}

// Resizes a child that fills its owner in a direction; true when it did (the paint then ends).
bool fitToOwner(HWND hwnd, const ToolBoxRecord& r) {
  HWND parent = GetParent(hwnd);
  if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) || parent == 0 || (r.columns != -2 && r.rows != -2)) return false;
  RECT window, owner;
  GetWindowRect(hwnd, &window);
  GetClientRect(parent, &owner);
  POINT corner = {window.left, window.top};
  ScreenToClient(parent, &corner);
  int width = window.right - window.left, height = window.bottom - window.top;
  // A count of -2 fills from the window's own corner to the owner's far edge: with the corner at
  // 10 and an owner 200 wide, the width becomes 190.
  int wantedWidth = r.columns == -2 ? owner.right - corner.x : width;
  int wantedHeight = r.rows == -2 ? owner.bottom - corner.y : height;
  // Returning false at the right size lets the paint go on; otherwise each paint would resize and
  // stop again.
  if (wantedWidth == width && wantedHeight == height) return false;
  SetWindowPos(hwnd, 0, 0, 0, wantedWidth, wantedHeight, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  return true;
}

void fillBand(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
  RECT band = {SHORT(left), SHORT(top), SHORT(right), SHORT(bottom)};
  FillRect(dc, &band, brush);
}

void paint(HWND hwnd, ToolBoxRecord& r) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  RECT update = ps.rcPaint;
  // BeginPaint and EndPaint serve only to fetch and validate the update area, so leaving early
  // below does not bring the same WM_PAINT back. Drawing uses a context from GetDC instead.
  EndPaint(hwnd, &ps);
  if (fitToOwner(hwnd, r) || IsIconic(hwnd)) return;
  RECT client;
  GetClientRect(hwnd, &client);
  HBITMAP picture = pltdll::windowBitmap(hwnd, client.right, client.bottom);
  HDC screen = GetDC(hwnd);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, picture);
  HBRUSH background = CreateSolidBrush(r.colours.background);
  FillRect(memory, &client, background);
  DeleteObject(background);
  int b = r.border;
  if (b != 0 && r.colours.border != r.colours.background) {
    HBRUSH border = CreateSolidBrush(r.colours.border);
    // The four bands meet without overlapping: the left one takes the full height, the top and
    // right ones start beside it, and the bottom one fits between the sides.
    fillBand(memory, 0, 0, b, client.bottom, border);
    fillBand(memory, b, 0, client.right, b, border);
    fillBand(memory, client.right - b, b, client.right, client.bottom, border);
    fillBand(memory, b, client.bottom - b, client.right - b, client.bottom, border);
    DeleteObject(border);
  }
  paintTools(hwnd, r, memory, update);
  // Only the update area is copied. paintTools skips tools outside it, so the rest of the picture
  // is incomplete and must not reach the screen.
  BitBlt(screen, update.left, update.top, update.right - update.left, update.bottom - update.top, memory, update.left,
         update.top, SRCCOPY);
  // The picture has to leave the context first, as GDI does not delete a bitmap that is still
  // selected.
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(hwnd, screen);
  DeleteObject(picture);
}

// Copies the id under the lock and unlocks before sending, because the owner may add or delete
// tools while it handles WM_COMMAND.
void click(HWND hwnd, const ToolBoxRecord& r, int index) {
  WORD id = 0;
  {
    Tools tools(r);
    id = tools[index].id;
  }
  SendMessage(r.owner, WM_COMMAND, id, MAKELONG(hwnd, 1));
}

bool disabled(const ToolBoxRecord& r, int index) {
  Tools tools(r);
  return tools[index].disabledFlag != 0;
}

int16_t idOf(const ToolBoxRecord& r, int index) {
  if (index < 0 || index >= r.count) return -1;
  Tools tools(r);
  return int16_t(tools[index].id);
}

// TOOLBOX_MOUSE to the parent; false when the tool box is gone afterwards.
bool reportMouse(HWND hwnd, int16_t id, WPARAM keys, LPARAM position, WORD event) {
  // Coordinates are sign-extended, since a captured mouse can lie left of or above the client
  // area. The record lives on this stack frame, so the parent can use the pointer only during the
  // message.
  ToolMouseEvent record{id, SHORT(LOWORD(position)), SHORT(HIWORD(position)), WORD(keys), event};
  SendMessage(GetParent(hwnd), TOOLBOX_MOUSE, GetWindowWord(hwnd, GWW_ID), reinterpret_cast<LPARAM>(&record));
  return IsWindow(hwnd) != 0;
}

bool inTool(const ToolBoxRecord& r, int index, LPARAM position) {
  Tools tools(r);
  POINT p = {SHORT(LOWORD(position)), SHORT(HIWORD(position))};
  return PtInRect(&tools[index].rect, p) != 0;
}

// A left press or double click; false when the tool box is gone.
bool press(HWND hwnd, ToolBoxRecord& r, WPARAM keys, LPARAM position, WORD event) {
  BringWindowToTop(hwnd);
  int hit = toolAt(r, SHORT(LOWORD(position)), SHORT(HIWORD(position)));
  if (hit >= 0 && !disabled(r, hit)) {
    bool wasPressed = false;
    {
      Tools tools(r);
      wasPressed = tools[hit].pressed != 0;
    }
    // A press turns the state over, so clicking the pressed tool of an exclusive group leaves the
    // whole group up.
    setPressed(hwnd, r, hit, !wasPressed);
    bool momentary = (toolMode(r, hit) & kToolMomentary) != 0;
    if (!momentary) {
      // Shows the new state before the owner starts work that may take a while.
      UpdateWindow(hwnd);
      click(hwnd, r, hit);
      if (!IsWindow(hwnd)) return false;
    }
    r.tracked = SHORT(hit);
    // A momentary tool sends its command on release instead. The capture brings the button-up here
    // even when the pointer has left the window.
    if (momentary) {
      r.tracking = 1;
      SetCapture(hwnd);
    }
  }
  // Adding or deleting a tool sets this flag again. If the parent does so during the report, the
  // tracked index may name another tool, and tracking is dropped below.
  r.listChanged = 0;
  if (!reportMouse(hwnd, idOf(r, hit), keys, position, event)) return false;
  if (r.listChanged && r.tracking) {
    r.tracking = 0;
    ReleaseCapture();
  }
  return true;
}

bool release(HWND hwnd, ToolBoxRecord& r, WPARAM keys, LPARAM position) {
  int16_t id = idOf(r, toolAt(r, SHORT(LOWORD(position)), SHORT(HIWORD(position))));
  if (r.tracking) {
    int tool = r.tracked;
    id = idOf(r, tool);
    // Cleared before any message goes out, so that nested mouse handling no longer sees a held
    // tool.
    r.tracking = 0;
    ReleaseCapture();
    // The list may have shrunk while the button was down.
    if (tool >= 0 && tool < r.count) {
      bool inside = inTool(r, tool, position);
      setPressed(hwnd, r, tool, 0);
      UpdateWindow(hwnd);
      // Letting go outside the tool cancels: it comes up again and no command is sent.
      if (inside) click(hwnd, r, tool);
      if (!IsWindow(hwnd)) return false;
    }
  }
  return reportMouse(hwnd, id, keys, position, 2);
}

// Picks the first tool whose text has an ampersand directly before the typed character, matching
// case exactly. It then acts like a mouse press, except that a momentary tool goes down, sends its
// command and comes up within this one call.
void mnemonic(HWND hwnd, ToolBoxRecord& r, char typed) {
  int chosen = -1;
  {
    Tools tools(r);
    for (int i = 0; tools && i < r.count && chosen < 0; ++i) {
      if (tools[i].text == 0) continue;
      platform::LockedBlock<const char> text(tools[i].text);
      for (const char* c = text.get(); c != nullptr && *c != '\0' && chosen < 0; ++c)
        if (c[0] == '&' && c[1] == typed) chosen = i;
    }
  }
  if (chosen < 0 || disabled(r, chosen)) return;
  bool wasPressed;
  {
    Tools tools(r);
    wasPressed = tools[chosen].pressed != 0;
  }
  setPressed(hwnd, r, chosen, !wasPressed);
  UpdateWindow(hwnd);
  click(hwnd, r, chosen);
  if (IsWindow(hwnd) && (toolMode(r, chosen) & kToolMomentary)) {
    setPressed(hwnd, r, chosen, 0);
    UpdateWindow(hwnd);
  }
}

LRESULT setToolState(HWND hwnd, ToolBoxRecord& r, int index, LPARAM state) {
  if (index < 0) return 0;
  {
    Tools tools(r);
    // State 2 disables and leaves the pressed flag as it was; other values enable the tool and set
    // the flag, 0 for up and the rest for down. Going through setPressed keeps exclusive groups in
    // order.
    uint16_t off = state == 2;
    if (tools[index].disabledFlag != off) {
      tools[index].disabledFlag = off;
      RECT area = tools[index].rect;
      InflateRect(&area, -1, -1);
      InvalidateRect(hwnd, &area, FALSE);
    }
  }
  if (state != 2) setPressed(hwnd, r, index, uint16_t(state != 0));
  UpdateWindow(hwnd);
  return 1;
}

// Messages that need the record; `handled` is cleared for the default handling, `gone` set when
// the tool box no longer exists.
LRESULT dispatch(HWND hwnd, ToolBoxRecord& r, UINT message, WPARAM wParam, LPARAM lParam, bool& handled, bool& gone) {
  switch (message) {
    case WM_PAINT: paint(hwnd, r); return 1;
    // The paint covers the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      r.font = HFONT(wParam);
      if (lParam != 0) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
      }
      return 0;
    case WM_GETFONT: return pltdll::fontOrDefault(hwnd, r.font);
    case WM_CHAR: mnemonic(hwnd, r, char(wParam)); gone = !IsWindow(hwnd); break;
    case WM_MOUSEMOVE:
      // A held momentary tool comes up when the pointer leaves it and goes down again on return.
      if (r.tracking && (wParam & MK_LBUTTON) && r.tracked >= 0 && r.tracked < r.count)
        setPressed(hwnd, r, r.tracked, inTool(r, r.tracked, lParam));
      gone = !reportMouse(hwnd, idOf(r, toolAt(r, SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam)))), wParam, lParam, 0);
      return 0;
    case WM_LBUTTONDOWN:
    // A double click counts as a further press, so quick clicks on a toggle are not lost; the
    // parent can tell it by event 3.
    case WM_LBUTTONDBLCLK: gone = !press(hwnd, r, wParam, lParam, message == WM_LBUTTONDOWN ? 1 : 3); break;
    case WM_LBUTTONUP: gone = !release(hwnd, r, wParam, lParam); return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: {
      // Event codes run 0 for a move, 1 left down, 2 left up, 3 left double click, then 4, 5 and 6
      // for right down, up and double click.
      WORD event = message == WM_RBUTTONDOWN ? 4 : message == WM_RBUTTONUP ? 5 : 6;
      gone = !reportMouse(hwnd, idOf(r, toolAt(r, SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam)))), wParam, lParam, event);
      return 0;
    }
    case TOOLBOX_SETCOLORS:
      if (lParam == 0) return 0;
      r.colours = *reinterpret_cast<const ToolBoxColors*>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateWindow(hwnd);
      return 1;
    case TOOLBOX_GETCOLORS:
      if (lParam == 0) return 0;
      *reinterpret_cast<ToolBoxColors*>(lParam) = r.colours;
      return 1;
    case TOOLBOX_GETTOOLSTATE: {
      int index = toolById(r, wParam);
      if (index < 0) return -1;
      Tools tools(r);
      // Disabled hides pressed in the answer.
      return tools[index].disabledFlag ? 2 : tools[index].pressed;
    }
    case TOOLBOX_SETTOOLSTATE: return setToolState(hwnd, r, toolById(r, wParam), lParam);
    case TOOLBOX_GETCOUNT: return r.count;
    case TOOLBOX_ADDTOOL: return addTool(hwnd, r, r.count, reinterpret_cast<const ToolDef*>(lParam));
    case TOOLBOX_INSERTTOOL:
      // The position is limited while still unsigned, so a huge value appends instead of turning
      // negative as an int.
      return addTool(hwnd, r, int(std::min<WPARAM>(wParam, r.count)), reinterpret_cast<const ToolDef*>(lParam));
    case TOOLBOX_DELETETOOL: return deleteTool(hwnd, r, toolById(r, wParam));
    case TOOLBOX_SETGROUP: return setGroup(hwnd, r, toolById(r, wParam), lParam);
    case TOOLBOX_GETTOOLRECT: {
      int index = toolById(r, wParam);
      if (index < 0 || lParam == 0) return 0;
      Tools tools(r);
      *reinterpret_cast<RECT*>(lParam) = tools[index].rect;
      return 1;
    }
    case TOOLBOX_REPLACETOOL: return replaceTool(hwnd, r, toolById(r, wParam), reinterpret_cast<const ToolDef*>(lParam));
    default: break;
  }
  // Unknown messages end here, and so do WM_CHAR and left presses, which get the default handling
  // on top of their own.
  handled = false;
  return 0;
}

}  // namespace

PLT_API LRESULT KXTOOLBOXWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
  if (message == WM_DESTROY) {
    destroy(hwnd);
    return 0;
  }
  // The caption is drawn as active whatever state was asked for.
  if (message == WM_NCACTIVATE) return DefWindowProc(hwnd, message, 1, lParam);
  bool handled = true, gone = false;
  LRESULT result = 0;
  {
    RecordLock r(hwnd);
    // Messages that arrive before the block is stored or after it is freed have no record and get
    // the default handling.
    if (!r) return DefWindowProc(hwnd, message, wParam, lParam);
    result = dispatch(hwnd, *r, message, wParam, lParam, handled, gone);
  }
  // The window no longer exists, so its handle must not go to DefWindowProc.
  if (gone) return 0;
  return handled ? result : DefWindowProc(hwnd, message, wParam, lParam);
}

PLT_API SHORT REGISTERTOOLBOXCLASS(HINSTANCE instance) {
  WNDCLASS wc{};
  // CS_DBLCLKS is what makes Windows send the double click messages handled in dispatch.
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = KXTOOLBOXWNDFN;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "kxToolBox";
  return RegisterClass(&wc) != 0;
}

PLT_API HWND KXCREATETOOLBOX(HINSTANCE instance, HWND owner, LONG style, SHORT x, SHORT y, SHORT toolWidth,
                             SHORT toolHeight, SHORT columns, SHORT rows, SHORT border, LPCSTR title) {
  const bool child = (style & WS_CHILD) != 0;
  RECT ownerClient = {0, 0, 0, 0};
  if (owner != 0) GetClientRect(owner, &ownerClient);
  // The client extent in one direction; a count that is neither positive nor filling becomes -1.
  auto extent = [&](SHORT& count, int tool, int ownerSize, int position, bool& filling) {
    filling = count == -2 && owner != 0 && child;
    if (filling) return ownerSize - position;
    // Neighbouring tools share a one-pixel edge, so a row is shorter than the sum of its tools.
    // Three columns of 24 with a border of 4 give 8 + 72 - 3 + 1 = 78.
    if (count > 0) return 2 * border + count * tool - count + 1;
    count = -1;
    // A free direction starts one tool wide and grows as tools are added.
    return tool + 2 * border;
  };
  bool fillWidth, fillHeight;
  int width = extent(columns, toolWidth, ownerClient.right, x, fillWidth);
  int height = extent(rows, toolHeight, ownerClient.bottom, y, fillHeight);
  // With both directions free there is no line length to wrap at, so no window is made.
  if (columns == -1 && rows == -1) return 0;
  RECT frame = {0, 0, SHORT(width), SHORT(height)};
  AdjustWindowRect(&frame, DWORD(style), FALSE);
  // A filling direction was measured as the outer size, so the frame is not added to it.
  if (!fillWidth) width = frame.right - frame.left;
  if (!fillHeight) height = frame.bottom - frame.top;
  if (!child) {
    style |= WS_POPUP;
    // The position is given in the owner's client coordinates, while a popup needs screen
    // coordinates.
    POINT corner = {x, y};
    if (owner != 0) ClientToScreen(owner, &corner);
    x = corner.x;
    y = corner.y;
  }
  HWND hwnd = CreateWindow("kxToolBox", title, DWORD(style), x, y, width, height, owner, 0, instance, nullptr);
  if (hwnd == 0) return 0;
  // WM_CREATE has already run inside CreateWindow, so the record exists and can take the grid.
  RecordLock r(hwnd);
  if (r) {
    r->owner = owner;
    r->toolWidth = toolWidth;
    r->toolHeight = toolHeight;
    r->columns = columns;
    r->rows = rows;
    r->border = border;
    r->bevel = 2;
  }
  return hwnd;
}
