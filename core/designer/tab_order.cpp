// The tab-order mode (see tab_order.h).
#include "designer/tab_order.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "designer/designer_state.h"
#include "designer/surface_hits.h"
#include "designer/table_order.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Runs a mode in which the ids of controls and data fields stand in a list in the designer state,
// with a subclassed edit box showing the 1-based position of an object. BEGINTABSEQUENCE builds
// list and boxes, TABSEQUENCENOTIFY renumbers when a box loses the focus, and ENDTABSEQUENCE
// carries the list over to the object table. Until that last call the table keeps its old order. A
// box is tied to its object by its window id, the object's id with kNumberBoxBit added.
bool orderedKind(WORD kind) { return ISCONTROLKIND(kind) || kind == kKindDataField; }

// The class is checked besides the id bit, so another kind of child with that bit in its id is not
// taken for a number box.
bool isNumberBox(HWND window) {
  char name[16] = {};
  return window != 0 && (GetWindowWord(window, GWW_ID) & kNumberBoxBit) != 0 &&
         GetClassName(window, name, sizeof name) > 0 && lstrcmpi(name, "Edit") == 0;
}

void setNumber(HWND box, int position) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", position);
  SetWindowText(box, text);
}

// The number box of an id, 0 when none.
HWND numberBoxOf(HWND surface, WORD id) {
  for (HWND child = GetWindow(surface, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT))
    if (isNumberBox(child) && (GetWindowWord(child, GWW_ID) & ~kNumberBoxBit) == id) return child;
  return 0;
}

// Positions start at 1, which leaves 0 to mean that the id is not in the list.
int positionOf(WORD id) {
  const std::vector<WORD>& order = state().tabOrder.order;
  auto found = std::find(order.begin(), order.end(), id);
  return found == order.end() ? 0 : static_cast<int>(found - order.begin()) + 1;
}

}  // namespace

namespace plt::designer {

int moveInOrder(std::vector<WORD>& order, int s, int e) {
  int count = static_cast<int>(order.size());
  e = std::clamp(e, 1, count);
  if (e == s) return e;
  WORD id = order[s - 1];
  // Erasing first makes e - 1 the right index in both directions: A B C D with s = 2, e = 4
  // becomes A C D, then A C D B.
  order.erase(order.begin() + (s - 1));
  order.insert(order.begin() + (e - 1), id);
  return e;
}

}  // namespace plt::designer

WORD BEGINTABSEQUENCE(HWND surface) {
  TabOrderState& tab = state().tabOrder;
  HGLOBAL form = surfaceForm(surface);
  tab.order.clear();
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  DWORD units = GetDialogBaseUnits();
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(surface, GWW_HINSTANCE));
  HWND first = 0;
  int count;
  {
    FormView view(form);
    count = view.valid() ? view.count() : 0;
  }
  for (int i = 0; i < count; ++i) {
    WORD id, kind;
    RECT rect;
    {
      // The values are copied out so that this view is closed before CreateWindow sends its
      // messages.
      FormView view(form);
      id = view.object(i).id();
      kind = view.object(i).kind();
      rect = view.object(i).rect();
    }
    if (!orderedKind(kind)) continue;
    tab.order.push_back(id);
    RECT at = toSurface(surface, rect);
    char number[8];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(tab.order.size()));
    HWND box = CreateWindow("edit", number, WS_CHILD | WS_VISIBLE, at.left, at.top, 3 * LOWORD(units), HIWORD(units),
                            surface, static_cast<HMENU>(id | kNumberBoxBit), instance, nullptr);
    // The id stays in the order even without a box, so the later numbers still count it.
    if (box == 0) continue;
    SendMessage(box, EM_LIMITTEXT, 3, 0);
    SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    WNDPROC old = LongToWndProc(SetWindowLong(box, GWL_WNDPROC, WndProcToLong(SEQUENCENEWPROC)));
    // The boxes share one window class, so the procedure replaced in the first serves them all.
    if (tab.previousProc == nullptr) tab.previousProc = old;
    if (first == 0) first = box;
  }
  SetCursor(previous);
  if (first == 0) {
    tab.order.clear();
    return 0;
  }
  SetFocus(first);
  return 1;
}

LRESULT TABSEQUENCENOTIFY(HWND surface, WORD id, HWND box, WORD code) {
  if (code == EN_KILLFOCUS) RENUMBERTABSEQUENCE(surface, box, static_cast<WORD>(id & ~kNumberBoxBit));
  else if (code == EN_SETFOCUS) SendMessage(box, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  return 0;
}

void RENUMBERTABSEQUENCE(HWND surface, HWND box, WORD id) {
  char text[5] = {};
  GetWindowText(box, text, sizeof text);
  int e = 0;
  // Reads the leading digits, four at the most. An emptied box gives 0, which is raised to 1 below
  // and moves the object to the front.
  for (const char* p = text; *p >= '0' && *p <= '9'; ++p) e = e * 10 + (*p - '0');
  int s = positionOf(id);
  if (s == 0 || e == s) return;
  std::vector<WORD>& order = state().tabOrder.order;
  e = std::clamp(e, 1, static_cast<int>(order.size()));
  // Reached when the typed number was out of range: 9 typed in the last of 5 boxes becomes 5, so
  // just the text is put right.
  if (e == s) {
    setNumber(box, e);
    return;
  }
  moveInOrder(order, s, e);
  // Positions before the smaller of the two are untouched; moving 2 to 4 rewrites the boxes from 2
  // on.
  for (int position = std::min(e, s); position <= static_cast<int>(order.size()); ++position)
    if (HWND numbered = numberBoxOf(surface, order[position - 1])) setNumber(numbered, position);
}

PLT_API LRESULT SEQUENCENEWPROC(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  TabOrderState& tab = state().tabOrder;
  if (message == WM_CHAR) {
    HWND surface = GetParent(box);
    switch (wParam) {
      case 9:
      case 13: {
        // New boxes are put on top, so the window above this one is the box made after it. Past
        // the last box the focus goes to the surface.
        HWND previous = GetWindow(box, GW_HWNDPREV);
        SetFocus(isNumberBox(previous) ? previous : surface);
        return 0;
      }
      case 27:
        // Escape drops the typed text and shows the position still held in the list.
        setNumber(box, positionOf(static_cast<WORD>(GetWindowWord(box, GWW_ID) & ~kNumberBoxBit)));
        return 0;
      default:
        if (wParam != 8 && (wParam < '0' || wParam > '9')) {
          MessageBeep(0);
          return 0;
        }
        break;
    }
  }
  return tab.previousProc != nullptr ? CallWindowProc(tab.previousProc, box, message, wParam, lParam)
                                     : DefWindowProc(box, message, wParam, lParam);
}

void MOVEOBJECTTOEND(HWND surface, int index) {
  HGLOBAL form = surfaceForm(surface);
  int moved = moveInTable(form, index, true);
  FormView view(form);
  if (!view.valid() || !view.inUse(moved)) return;
  HWND window = view.object(moved).window();
  if (ISCONTROLKIND(view.object(moved).kind()) && window != 0)
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

WORD ENDTABSEQUENCE(HWND surface) {
  TabOrderState& tab = state().tabOrder;
  if (tab.order.empty()) return 0;
  HGLOBAL form = surfaceForm(surface);
  for (WORD id : tab.order) {
    // Looked up again for each id, since every move shifts other records. Moving ids 7, 3, 5 to
    // the end in turn leaves them there as 7, 3, 5.
    int index = OBJECTINDEXFROMID(form, id);
    if (index >= 0) MOVEOBJECTTOEND(surface, index);
  }
  // Collected first, because destroying a box during the walk would break the chain to its next
  // sibling.
  std::vector<HWND> boxes;
  for (HWND child = GetWindow(surface, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT))
    if (isNumberBox(child)) boxes.push_back(child);
  for (HWND box : boxes) DestroyWindow(box);
  // Cleared after the boxes are gone, as they still pass messages to it while being destroyed.
  tab.previousProc = nullptr;
  tab.order.clear();
  InvalidateRect(surface, nullptr, TRUE);
  return 1;
}
