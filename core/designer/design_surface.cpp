// The design surface's window procedure and mouse handling (see design_surface.h).
#include "designer/design_surface.h"

#include <algorithm>
#include <vector>

#include "designer/design_drop.h"
#include "designer/design_scrolling.h"
#include "designer/designer_settings.h"
#include "designer/designer_state.h"
#include "designer/status_line.h"
#include "designer/surface_hits.h"
#include "designer/tab_order.h"
#include "forms/paint/form_paint.h"
#include "forms/window/running_forms.h"
#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/designer_link.h"
#include "model/file_commands.h"
#include "model/form_record.h"
#include "model/gdi_cache.h"
#include "model/object_groups.h"
#include "model/property_blocks.h"
#include "model/selection_marks.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt::forms;

using namespace plt;
using namespace plt::designer;

namespace {

// Turns the design surface's messages into selection, creation, moving and resizing of form
// objects. A button press picks a drag mode in state().drag, mouse moves shift an outline, and the
// release writes the result to the form record and ends the mode. An outline is removed by drawing
// it again with the same rectangle, so each step must erase the old one before changing it. Drag
// points are surface pixels, while object rectangles are kept in form coordinates. Adding an
// object can replace the form handle, which is then stored back in the window word.
POINT topLeft(const RECT& r) { return POINT{r.left, r.top}; }
POINT bottomRight(const RECT& r) { return POINT{r.right, r.bottom}; }

void drawOutline(HWND surface, WORD kind, WORD direction, const RECT& r) {
  DRAWDRAGOUTLINE(surface, kind, direction, topLeft(r), bottomRight(r));
}

POINT snapped(HWND surface, POINT point) {
  SNAPPOINTTOGRID(surface, &point);
  return point;
}

bool samePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

RECT grown(RECT r, int by) {
  InflateRect(&r, by, by);
  return r;
}

// The index of the group selection at the end of the table, -1 when there is none.
int trailingGroupSelection(HGLOBAL form) {
  FormView view(form);
  if (!view.valid() || view.count() == 0) return -1;
  // Only the last entry is examined: the code here relies on the group selection standing at the
  // end of the table.
  int last = view.count() - 1;
  return view.object(last).kind() == kKindGroupSelect ? last : -1;
}

// OBJECTATPOINT with the trailing group selection left out of the table for the test.
int16_t hitWithoutGroup(HWND surface, POINT point) {
  HGLOBAL form = surfaceForm(surface);
  {
    FormView view(form);
    // Lowering count and last id by one hides the last entry, so this may be called only while
    // that entry is the group selection. Both are raised again below, with no return in between.
    view.setCount(static_cast<WORD>(view.count() - 1));
    view.setLastId(static_cast<WORD>(view.lastId() - 1));
  }
  int16_t hit = OBJECTATPOINT(surface, point);
  FormView view(form);
  view.setCount(static_cast<WORD>(view.count() + 1));
  view.setLastId(static_cast<WORD>(view.lastId() + 1));
  return hit;
}

bool statusLineHasFocus() {
  HWND status = task().host.statusWindow, focus = GetFocus();
  // IsChild covers the case that a control inside the status line has the focus.
  return status != 0 && focus != 0 && (focus == status || IsChild(status, focus));
}

// Shift-click with the selection tool: adds the object under the point to the group selection (or
// removes it), making the group selection from the current object first. False when the click is
// a plain one after all.
bool groupClick(HWND surface, POINT point, int previous) {
  HGLOBAL form = surfaceForm(surface);
  int16_t hit = OBJECTATPOINT(surface, point);
  // The group selection's rectangle lies over its members and can take the hit itself; the second
  // test finds the object beneath it.
  if (hit == previous && ISGROUPSELECT(form, previous)) hit = hitWithoutGroup(surface, point);
  // Without an object under the point or a current one there is nothing to group, and the caller
  // goes on with a plain click.
  if (hit < 0 || previous < 0) return false;
  int group = trailingGroupSelection(form);
  if (group < 0) {
    RECT r = objectSnapshot(form, previous).rect;
    group = ADDOBJECTWITHDEFAULTS(&form, 2, kKindGroupSelect, topLeft(r), bottomRight(r));
    // The form was passed by address, so its handle may be a new one; it is stored even when
    // adding failed.
    SetWindowWord(surface, kFormWindowWordRecord, form);
    if (group < 0) return false;
    // The former current object joins first. If it is also the one clicked, the toggle below adds
    // it; toggling it here too would take it out again.
    if (hit != previous) TOGGLEGROUPMEMBER(form, previous);
  }
  // A result of 0 means that the last member left and the group selection is gone, so nothing
  // stays current.
  setCurrentObject(surface, TOGGLEGROUPMEMBER(form, hit) ? static_cast<int16_t>(group) : -1);
  sendStatusNotice(surface);
  // DESIGNMOUSEDOWN has captured the mouse, but no drag follows from this click.
  ReleaseCapture();
  REDRAWSELECTION(surface);
  return true;
}

void startOutline(HWND surface, DragMode mode, int index, POINT point) {
  DragState& d = state().drag;
  ObjectSnapshot object = objectSnapshot(surfaceForm(surface), index);
  d.outline = toSurface(surface, object.rect);
  drawOutline(surface, object.kind, object.format, d.outline);
  // All three points start at the snapped press point, so the first move is measured from there
  // and not from the object's corner.
  d.step = d.last = d.current = snapped(surface, point);
  d.mode = mode;
}

void selectTool50(HWND surface, int16_t index) {
  // The command is sent, not posted, so the tool change is handled before the object becomes
  // current.
  SendMessage(task().host.mainWindow, WM_COMMAND, kToolSelection, 0);
  setCurrentObject(surface, index);
  postStatusNotice(surface);
}

// Creation ends: the new object (or group selection) from the anchor to the current point.
void finishCreate(HWND surface, POINT point) {
  DragState& d = state().drag;
  WORD tool = state().tool;
  // d.current still holds the corner drawn last, so the outline is erased before the release point
  // replaces it.
  DRAWDRAGOUTLINE(surface, tool, 0, d.anchor, d.current);
  d.current = snapped(surface, point);
  if (tool == kKindInputBox && d.current.x != d.anchor.x && d.current.y != d.anchor.y)
    FIXINPUTBOXHEIGHT(surface, d.anchor, &d.current);
  d.mode = DragMode::kNone;
  ReleaseCapture();
  MOVECURSORTOPOINT(surface, d.current);
  POINT a = d.anchor, c = d.current;
  // The ordered rectangle no longer tells which diagonal was drawn. From (10,50) to (60,20) gives
  // 1, from (10,20) to (60,50) gives 0.
  WORD direction = (c.x < a.x && a.y < c.y) || (a.x < c.x && c.y < a.y) ? 1 : 0;
  RECT r{static_cast<int16_t>(std::min(a.x, c.x)), static_cast<int16_t>(std::min(a.y, c.y)),
         static_cast<int16_t>(std::max(a.x, c.x)), static_cast<int16_t>(std::max(a.y, c.y))};
  // A level or upright line has an empty rectangle and would be dropped below like a mere click.
  // From (100,40) to (200,40) it becomes (92,32) to (204,44).
  if (IsRectEmpty(&r) && tool == kKindLine && !samePoint(a, c)) {
    r.left = static_cast<int16_t>(r.left - 8);
    r.top = static_cast<int16_t>(r.top - 8);
    r.right = static_cast<int16_t>(r.right + 4);
    r.bottom = static_cast<int16_t>(r.bottom + 4);
  }
  // A click without a drag creates nothing, and the creation tool stays chosen.
  if (IsRectEmpty(&r)) return;
  POINT from = toForm(surface, topLeft(r)), to = toForm(surface, bottomRight(r));
  HGLOBAL form = surfaceForm(surface);
  int group = trailingGroupSelection(form);
  // The old group selection goes before anything is added, since trailingGroupSelection recognises
  // one only in the last place.
  if (group >= 0) DROPGROUPSELECT(form, group);
  int16_t added = ADDOBJECTWITHDEFAULTS(&form, 0, tool, from, to);
  SetWindowWord(surface, kFormWindowWordRecord, form);
  if (added < 0) {
    if (tool == kKindGroupSelect) SendMessage(task().host.mainWindow, WM_COMMAND, kToolSelection, 0);
    return;
  }
  if (tool == kKindGroupSelect) {
    selectTool50(surface, added);
    REDRAWSELECTION(surface);
  } else {
    if (tool == kKindLine) {
      FormView view(form);
      // A line keeps its diagonal in the data format, which the outline drawing later receives as
      // its direction.
      view.object(added).setDataFormat(direction);
    }
    selectTool50(surface, added);
    RECT area = grown(r, 8);
    InvalidateRect(surface, &area, TRUE);
  }
  markChanged();
}

void finishMove(HWND surface, POINT point) {
  DragState& d = state().drag;
  int index = currentObject(surface);
  HGLOBAL form = surfaceForm(surface);
  ObjectSnapshot object = objectSnapshot(form, index);
  drawOutline(surface, object.kind, object.format, d.outline);
  d.current = snapped(surface, point);
  // The outline already includes the movement up to d.step, so only the rest is added: with step
  // (40,40) and release at (48,40) it goes 8 to the right.
  OffsetRect(&d.outline, d.current.x - d.step.x, d.current.y - d.step.y);
  // The old area is taken from the snapshot, before the record gets its new rectangle.
  RECT before = grown(toSurface(surface, object.rect), 8), after = grown(d.outline, 8);
  POINT from = toForm(surface, topLeft(d.outline)), to = toForm(surface, bottomRight(d.outline));
  if (object.valid) {
    // Members are shifted by the difference between the new corner and the snapshot's old one; the
    // group's own rectangle follows below.
    if (object.kind == kKindGroupSelect || object.kind == kKindGroup)
      MOVEGROUPMEMBERS(surface, from.x - object.rect.left, from.y - object.rect.top, index);
    {
      FormView view(form);
      view.object(index).setRect(RECT{static_cast<int16_t>(from.x), static_cast<int16_t>(from.y),
                                      static_cast<int16_t>(to.x), static_cast<int16_t>(to.y)});
    }
    InvalidateRect(surface, &before, TRUE);
    InvalidateRect(surface, &after, FALSE);
    // An object with a window of its own must have that moved as well; its size stays.
    if (object.window != 0)
      SetWindowPos(object.window, 0, d.outline.left, d.outline.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  d.mode = DragMode::kNone;
  ReleaseCapture();
  markChanged();
}

// The release point is not needed: the outline as the last mouse move left it is the result.
void finishResize(HWND surface) {
  DragState& d = state().drag;
  int index = currentObject(surface);
  HGLOBAL form = surfaceForm(surface);
  ObjectSnapshot object = objectSnapshot(form, index);
  drawOutline(surface, object.kind, object.format, d.outline);
  ReleaseCapture();
  d.mode = DragMode::kNone;
  if (!object.valid) return;
  RECT before = grown(toSurface(surface, object.rect), object.kind == kKindLine ? 5 : 2);
  // An input box keeps the height it had at the press, whichever handle was dragged.
  if (object.kind == kKindInputBox) d.outline.bottom = static_cast<int16_t>(d.outline.top + d.fixedHeight);
  bool group = object.kind == kKindGroupSelect || object.kind == kKindGroup;
  int w = d.outline.right - d.outline.left, h = d.outline.bottom - d.outline.top;
  if (group) {
    // Groups stay at least 8 by 8, so their members are never scaled to a width or height of zero.
    w = std::max(w, 8);
    h = std::max(h, 8);
    d.outline.right = static_cast<int16_t>(d.outline.left + w);
    d.outline.bottom = static_cast<int16_t>(d.outline.top + h);
  }
  RECT after = grown(d.outline, 8), both;
  UnionRect(&both, &before, &after);
  POINT from = toForm(surface, topLeft(d.outline)), to = toForm(surface, bottomRight(d.outline));
  if (group) {
    // Scaling needs the old corner and size from the snapshot as well as the new ones, because
    // members change in that proportion.
    SCALEGROUPMEMBERS(surface, topLeft(object.rect), from, object.rect.right - object.rect.left,
                      object.rect.bottom - object.rect.top, POINT{static_cast<int16_t>(w), static_cast<int16_t>(h)}, index);
  }
  {
    FormView view(form);
    view.object(index).setRect(
        RECT{static_cast<int16_t>(from.x), static_cast<int16_t>(from.y), static_cast<int16_t>(to.x), static_cast<int16_t>(to.y)});
  }
  InvalidateRect(surface, &both, TRUE);
  if (ISCONTROLKIND(object.kind) && object.window != 0) {
    SetWindowPos(object.window, 0, d.outline.left, d.outline.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(object.window, nullptr, TRUE);
  }
  markChanged();
}

// The edges a resize handle moves to the point.
void moveEdges(RECT& r, int handle, POINT p) {
  // An edge moves only while it does not pass the opposite one; otherwise it stays where it was.
  // With left 10 and right 50, a pointer at x 60 does not move the left edge.
  auto setIf = [](int16_t& edge, bool condition, int value) {
    if (condition) edge = static_cast<int16_t>(value);
  };
  switch (handle) {
    // Handles 1 to 4 are the corners top left, top right, bottom left and bottom right. Their
    // strict comparisons keep at least one pixel between edges, while the side handles 5 to 8 may
    // bring them together.
    case 1: setIf(r.left, p.x < r.right, p.x); setIf(r.top, p.y < r.bottom, p.y); break;
    case 2: setIf(r.top, p.y < r.bottom, p.y); setIf(r.right, p.x > r.left, p.x); break;
    case 3: setIf(r.left, p.x < r.right, p.x); setIf(r.bottom, p.y > r.top, p.y); break;
    case 4: setIf(r.right, p.x > r.left, p.x); setIf(r.bottom, p.y > r.top, p.y); break;
    case 5: setIf(r.top, p.y <= r.bottom, p.y); break;
    case 6: setIf(r.bottom, p.y >= r.top, p.y); break;
    case 7: setIf(r.left, p.x <= r.right, p.x); break;
    case 8: setIf(r.right, p.x >= r.left, p.x); break;
    default: break;
  }
}

// The words are read as signed, since a captured mouse also reports points left of or above the
// surface: 0xFFFB is -5.
POINT pointOf(LPARAM lParam) { return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))}; }

LRESULT eraseBackground(HWND surface, HDC dc) {
  HGLOBAL form = surfaceForm(surface);
  if (form == 0) return 1;
  COLORREF colour;
  {
    FormView view(form);
    colour = view.backColor();
  }
  // A form set to the system colour follows the user's window colour at each erase. The brush
  // belongs to this function and is deleted after use.
  HBRUSH brush = CreateSolidBrush(colour == kSystemColor ? GetSysColor(COLOR_WINDOW) : colour);
  RECT client;
  GetClientRect(surface, &client);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  return 1;
}

void destroySurface(HWND surface) {
  RELEASEFORMOFWINDOW(surface);
  setCurrentObject(surface, -1);
  // The shared handle is cleared only if it names this window, so closing one surface does not
  // disown another.
  if (state().surface == surface) state().surface = 0;
}

}  // namespace

// The cases are tried in a fixed order: a handle of the current object, a creation tool, a
// shift-click, then a plain click. The result is 1 when the press was used, and the surface then
// takes the focus.
LRESULT DESIGNMOUSEDOWN(HWND surface, UINT message, WPARAM keys, POINT point) {
  DragState& d = state().drag;
  // A press during a drag or while the popup is open must not start a second action.
  if (d.mode != DragMode::kNone || d.popupOpen) {
    SetFocus(surface);
    return 1;
  }
  HGLOBAL form = surfaceForm(surface);
  int16_t previous = currentObject(surface);
  // Capturing first lets the surface see a release outside its window. Each path that starts no
  // drag has to release the capture again.
  SetCapture(surface);
  REDRAWSELECTION(surface);
  bool fromStatusLine = statusLineHasFocus();
  if (fromStatusLine) {
    // Text still being edited in the status line belongs to the previous object, so it is applied
    // before the selection changes.
    APPLYSTATUSLINE(task().host.statusWindow, previous);
    sendStatusNotice(surface);
    REDRAWSELECTION(surface);
  }
  LRESULT result = 0;
  int handle = previous >= 0 ? HITTESTHANDLES(surface, point) : 0;
  if (handle != 0) {
    ObjectSnapshot object = objectSnapshot(form, previous);
    d.fixedHeight = object.rect.bottom - object.rect.top;
    d.handle = handle;
    startOutline(surface, DragMode::kResize, previous, point);
    SETHANDLECURSOR(handle);
    result = 1;
  } else if (state().tool != kToolSelection) {
    LOGFONT font{};
    NEWOBJECTFONT(&font);
    // New objects start with the height of one text line; while an input box is being drawn, this
    // fixes its lower edge.
    d.fixedHeight = FONTLINEHEIGHT(surface, &font);
    d.mode = DragMode::kCreate;
    d.anchor = d.last = d.current = snapped(surface, point);
    result = 1;
  } else if (message == WM_LBUTTONDOWN && (keys & MK_SHIFT) && groupClick(surface, point, previous)) {
    result = 1;
  } else {
    int16_t hit = OBJECTATPOINT(surface, point);
    setCurrentObject(surface, hit);
    // The handle is read anew because groupClick may have stored another before returning false.
    if (hit != previous && ISGROUPSELECT(surfaceForm(surface), previous)) DROPGROUPSELECT(surfaceForm(surface), previous);
    sendStatusNotice(surface);
    ObjectSnapshot object = objectSnapshot(surfaceForm(surface), hit);
    if (hit >= 0 && message != WM_RBUTTONDOWN) {
      // Clicking a spreadsheet that is already current starts no move and returns 0, so the
      // surface does not take the focus.
      if (hit == previous && object.kind == kKindSpreadsheet) {
        ReleaseCapture();
        REDRAWSELECTION(surface);
        result = 0;
      } else {
        startOutline(surface, DragMode::kMove, hit, point);
        result = 1;
      }
    } else {
      ReleaseCapture();
      if (message == WM_RBUTTONDOWN) {
        // A right click on empty surface opens the popup with index -1 and this kind.
        WORD kind = kKindMenuItem;
        if (hit >= 0) {
          REDRAWSELECTION(surface);
          kind = object.kind;
        }
        SHOWOBJECTPOPUP(hit, kind, point, surface);
        result = 1;
      }
    }
  }
  if (result == 1) SetFocus(surface);
  if (fromStatusLine) sendStatusNotice(surface);
  return result;
}

LRESULT DESIGNMOUSEMOVE(HWND surface, WPARAM keys, POINT point) {
  showToolName(-1);  // the pointer has left the toolbox
  DesignerState& s = state();
  DragState& d = s.drag;
  for (int i = 0; i < 2; ++i)
    if (s.rulers[i] != 0) SendMessage(s.rulers[i], WM_USER + 1, keys, MAKELPARAM(point.x, point.y));
  LRESULT result = 1;
  switch (d.mode) {
    case DragMode::kCreate: {
      POINT now = snapped(surface, point);
      // The pointer's height is ignored for an input box; only the width follows it.
      if (s.tool == kKindInputBox) now.y = static_cast<int16_t>(d.anchor.y + d.fixedHeight);
      d.current = now;
      // Snapped points are compared, so the outline is not redrawn while the pointer stays near
      // the same grid point.
      if (!samePoint(d.current, d.last)) {
        DRAWDRAGOUTLINE(surface, s.tool, 0, d.anchor, d.last);
        d.last = d.current;
        DRAWDRAGOUTLINE(surface, s.tool, 0, d.anchor, d.current);
      }
      break;
    }
    case DragMode::kMove:
    case DragMode::kResize: {
      d.current = snapped(surface, point);
      if (samePoint(d.current, d.last)) break;
      ObjectSnapshot object = objectSnapshot(surfaceForm(surface), currentObject(surface));
      drawOutline(surface, object.kind, object.format, d.outline);
      d.last = d.current;
      // A move adds the distance since the last step, whereas a resize puts the edges straight
      // onto the point.
      if (d.mode == DragMode::kMove) OffsetRect(&d.outline, d.current.x - d.step.x, d.current.y - d.step.y);
      else moveEdges(d.outline, d.handle, d.current);
      d.step = d.current;
      drawOutline(surface, object.kind, object.format, d.outline);
      break;
    }
    case DragMode::kNone: {
      int handle = HITTESTHANDLES(surface, point);
      if (handle != 0) SETHANDLECURSOR(handle);
      result = 0;
      break;
    }
  }
  if (result == 1) SetFocus(surface);
  return result;
}

LRESULT DESIGNMOUSEUP(HWND surface, POINT point) {
  switch (state().drag.mode) {
    case DragMode::kCreate: finishCreate(surface, point); break;
    case DragMode::kMove: finishMove(surface, point); break;
    case DragMode::kResize: finishResize(surface); break;
    // The press started no drag, for example because it hit empty surface or toggled a group
    // member.
    case DragMode::kNone: return 0;
  }
  SetFocus(surface);
  return 1;
}

LRESULT DESIGNDOUBLECLICK(HWND surface, POINT point) {
  // With a creation tool chosen, the double click returns to the selection tool and takes the
  // object under the point. Otherwise the first press has already set the current object.
  if (state().tool != kToolSelection) {
    selectTool50(surface, OBJECTATPOINT(surface, point));
    REDRAWSELECTION(surface);
  }
  int16_t current = currentObject(surface);
  if (current >= 0) SHOWOBJECTPOPUP(current, objectSnapshot(surfaceForm(surface), current).kind, point, surface);
  return 1;
}

WORD TOGGLEGROUPMEMBER(HGLOBAL form, int index) {
  int group = trailingGroupSelection(form);
  ObjectSnapshot object = objectSnapshot(form, index);
  if (group < 0 || !object.valid) return 0;
  WORD id;
  {
    FormView view(form);
    // Members are recorded by id and not by table index, so they have to be translated back with
    // OBJECTINDEXFROMID.
    id = view.object(index).id();
  }
  std::vector<WORD> members = groupMembers(form, group);
  auto found = std::find(members.begin(), members.end(), id);
  if (found != members.end()) {
    // A group selection never stays empty: taking out its only member removes it, and 0 tells the
    // caller so.
    if (members.size() == 1) {
      DROPGROUPSELECT(form, group);
      return 0;
    }
    members.erase(found);
  } else {
    members.push_back(id);
  }
  RECT all{};
  bool first = true;
  for (WORD member : members) {
    RECT r = objectSnapshot(form, OBJECTINDEXFROMID(form, member)).rect;
    // UnionRect ignores empty rectangles, so a level line would be missing from the frame. (10,40)
    // to (90,40) counts as (8,38) to (92,42).
    if (IsRectEmpty(&r)) InflateRect(&r, 2, 2);
    if (first) all = r;
    else UnionRect(&all, &all, &r);
    first = false;
  }
  FormView view(form);
  // If the members cannot be stored, the rectangle stays unchanged too, so it still fits the old
  // list; the group selection remains, hence 1.
  if (!storeMembers(view.object(group), members, members.size())) return 1;
  view.object(group).setRect(all);
  return 1;
}

BOOL GROUPHASDATAFIELD(HWND surface, int index) {
  HGLOBAL form = surfaceForm(surface);
  for (WORD id : groupMembers(form, index))
    if (objectSnapshot(form, OBJECTINDEXFROMID(form, id)).kind == kKindDataField) return TRUE;
  return FALSE;
}

namespace {

// A word of the object's style record, or `fallback` without one.
int styleWord(HWND surface, int index, size_t offset, int fallback) {
  // A negative index means that no object is current, so the designer's own setting is reported.
  if (index < 0) return fallback;
  HGLOBAL props;
  {
    FormView view(surfaceForm(surface));
    if (!view.valid() || !view.inUse(index)) return fallback;
    props = view.object(index).props();
  }
  // The size check makes sure the offset lies inside the block; objects with a smaller block or
  // none use the fallback.
  if (props == 0 || GlobalSize(props) < style::kSize) return fallback;
  platform::LockedBlock<const uint8_t> p(props);
  return p ? getI16(p.get(), offset) : fallback;
}

}  // namespace

int OBJECTLINEWIDTH(HWND surface, int index) {
  return styleWord(surface, index, style::kPenWidth, task().designer.penWidth);
}

int OBJECTFILLPATTERN(HWND surface, int index) {
  // styleWord reads a signed word; the cast turns it back into an unsigned one, so -1 comes out as
  // 65535.
  return static_cast<WORD>(styleWord(surface, index, style::kFillPattern, task().designer.fillPattern));
}

PLT_API LRESULT FORMSWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  switch (message) {
    case WM_CREATE:
      // The window words are cleared before loading, so a message that arrives early finds no
      // form.
      SetWindowWord(window, kFormWindowWordRecord, 0);
      SetWindowWord(window, 4, 0);
      LOADFORMINTOWINDOW(window);
      return 0;
    case WM_DESTROY:
      destroySurface(window);
      return 0;
    case WM_SIZE:
      DESIGNSCROLLRANGES(window, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_PAINT:
      if (surfaceForm(window) != 0) {
        PAINTFORM(window);
      } else {
        PAINTSTRUCT ps;
        // Even without a form the paint must be begun and ended: that validates the area, and
        // Windows would otherwise keep sending WM_PAINT.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
      }
      return 0;
    case WM_ERASEBKGND:
      return eraseBackground(window, static_cast<HDC>(wParam));
    case WM_CTLCOLOR: {
      HBRUSH brush = FORMCTLCOLOR(static_cast<HWND>(LOWORD(lParam)), static_cast<HDC>(wParam), HIWORD(lParam));
      return brush != 0 ? brush : DefWindowProc(window, message, wParam, lParam);
    }
    case WM_SETCURSOR: {
      HWND control = static_cast<HWND>(wParam);
      // Over a control without the focus the arrow is shown instead of the control's own cursor;
      // returning 1 ends the cursor handling.
      if (control != window && LOWORD(lParam) == HTCLIENT && GetFocus() != control) {
        SetCursor(LoadCursor(0, IDC_ARROW));
        return 1;
      }
      return DefWindowProc(window, message, wParam, lParam);
    }
    case WM_DRAWITEM:
      DRAWOWNERBUTTON(window, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 0;
    case WM_COMMAND:
      // A low word of 0 means that no control sent the command.
      if (LOWORD(lParam) == 0) return 0;
      // In tab order mode, controls whose id has bit 0x4000 set report to the tab sequence; other
      // controls are handled as usual.
      if (state().tabOrder.on && (wParam & 0x4000) != 0)
        return TABSEQUENCENOTIFY(window, static_cast<WORD>(wParam), static_cast<HWND>(LOWORD(lParam)), HIWORD(lParam));
      return CONTROLNOTIFY(window, static_cast<WORD>(wParam), lParam);
    case WM_HSCROLL:
      DESIGNHSCROLL(window, static_cast<int>(wParam), static_cast<int16_t>(LOWORD(lParam)));
      return 0;
    case WM_VSCROLL:
      DESIGNVSCROLL(window, static_cast<int>(wParam), static_cast<int16_t>(LOWORD(lParam)));
      return 0;
    case WM_MOUSEMOVE:
      return DESIGNMOUSEMOVE(window, wParam, pointOf(lParam));
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (state().tabOrder.on) {
        MessageBeep(0);
        return 1;
      }
      // A press while the other button is held is dropped before it can reach the drag state.
      if (wParam & (message == WM_LBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON)) return 0;
      return DESIGNMOUSEDOWN(window, message, wParam, pointOf(lParam));
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      return DESIGNMOUSEUP(window, pointOf(lParam));
    case WM_LBUTTONDBLCLK:
      if (state().tabOrder.on) MessageBeep(0);
      else DESIGNDOUBLECLICK(window, pointOf(lParam));
      return 1;
    case kDropOnSurface: {
      POINT at{};
      // The block is freed in either case, but objects are pasted only if it held a drop point.
      if (DESIGNDROPNOTIFY(static_cast<HGLOBAL>(LOWORD(lParam)), &at, TRUE)) PASTEOBJECTSCOMMAND(window, &at);
      return 0;
    }
    case kGeometryReport:
      SETFORMGEOMETRY(window, static_cast<int>(wParam), lParam);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
