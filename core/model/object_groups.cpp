// Groups of objects (see object_groups.h).
#include "model/object_groups.h"

#include <algorithm>
#include <cstring>

#include "kernel/locked_block.h"
#include "model/delete_objects.h"
#include "model/far_heap.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;

namespace {

// Keeps a group as a form object whose data block lists its members' ids, and changes those
// members' rectangles together. COLLECTGROUPMEMBERS fills the list from the objects lying inside a
// selection's rectangle, and TOGGLEGROUP turns the selection into a group or deletes a group. The
// layout functions share editMembers, which reads the ids, finds the slots, lets a callback change
// each rectangle and makes the member's window follow. Scaling, aligning, sizing and spacing end
// with fitGroupToMembers, which writes the members' union back as the group's rectangle.
constexpr UINT kFormChangedMessage = 1801;

bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT unite(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Sums are formed in int and limited here, so a coordinate pushed past 32767 stays at 32767
// instead of wrapping to a negative one.
int16_t clamp16(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

// How a member's window follows its new rectangle.
enum class WindowFollow { kMove, kSize, kMoveAndSize };

// The record holds form coordinates and the window needs client ones, hence the conversion first.
// A member without a window has nothing to place; its changed record is enough. SWP_NOZORDER keeps
// the stacking order, so the 0 passed as the insert-after window has no effect.
void placeWindow(HGLOBAL record, HWND window, const RECT& rect, WindowFollow follow) {
  if (window == 0) return;
  RECT device = formToClient(record, rect);
  switch (follow) {
    case WindowFollow::kMove:
      SetWindowPos(window, 0, device.left, device.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      break;
    case WindowFollow::kSize:
      SetWindowPos(window, 0, 0, 0, device.right - device.left, device.bottom - device.top, SWP_NOMOVE | SWP_NOZORDER);
      break;
    case WindowFollow::kMoveAndSize:
      MoveWindow(window, device.left, device.top, device.right - device.left, device.bottom - device.top, TRUE);
      break;
  }
}

// Calls `edit` with each member's slot, in list order (members no longer in the table are passed
// over). `edit` returns true when it changed the member's rectangle; its window then follows.
template <typename Edit>
void editMembers(HGLOBAL record, int groupIndex, WindowFollow follow, Edit edit) {
  // The ids are copied out before the first edit. `n` is the position in this stored list, so an
  // id that is passed over still uses up its number.
  std::vector<WORD> members = groupMembers(record, groupIndex);
  FormView form(record);
  if (!form.valid()) return;
  for (size_t n = 0; n < members.size(); ++n) {
    int index = OBJECTINDEXFROMID(record, members[n]);
    if (index < 0) continue;
    ObjectSlot member = form.object(index);
    // The rectangle is read again from the slot, so `edit` must have called setRect before it
    // returns true.
    if (edit(member, n)) placeWindow(record, member.window(), member.rect(), follow);
  }
}

// The group's rectangle becomes the union of its members' rectangles.
void fitGroupToMembers(HGLOBAL record, int groupIndex) {
  bool first = true;
  RECT all{};
  editMembers(record, groupIndex, WindowFollow::kMove, [&](ObjectSlot member, size_t) {
    // The first member seeds the union. Starting from the zeroed rectangle would pull it to the
    // origin: (10,10,50,30) united with (0,0,0,0) gives (0,0,50,30).
    all = first ? member.rect() : unite(all, member.rect());
    first = false;
    return false;
  });
  // With no member found the group keeps the rectangle it has.
  if (first) return;
  FormView form(record);
  if (form.valid() && form.inUse(groupIndex)) form.object(groupIndex).setRect(all);
}

void repaintForm(HWND formWindow) { InvalidateRect(formWindow, nullptr, TRUE); }

RECT groupRect(HGLOBAL record, int groupIndex) {
  FormView form(record);
  return form.valid() && form.inUse(groupIndex) ? form.object(groupIndex).rect() : RECT{};
}

}  // namespace

namespace plt {

std::vector<WORD> groupMembers(HGLOBAL record, int index) { return groupMembers(FormView(record), index); }

std::vector<WORD> groupMembers(const FormView& form, int index) {
  std::vector<WORD> members;
  if (!form.valid() || !form.inUse(index)) return members;
  WORD kind = form.object(index).kind();
  if (kind != kKindGroupSelect && kind != kKindGroup) return members;
  HGLOBAL list = form.object(index).data();
  // The block is a count word followed by one word per id, so fewer than 2 bytes cannot hold even
  // the count. A 10-byte block has room for 4 ids; a stored count of 6 is cut to 4.
  DWORD size = list != 0 ? GlobalSize(list) : 0;
  if (size < 2) return members;
  platform::LockedBlock<const uint8_t> p(list);
  if (!p) return members;
  // Only the ids the block really holds count.
  WORD count = std::min<DWORD>(getU16(p.get(), 0), (size - 2) / 2);
  for (WORD i = 0; i < count; ++i) members.push_back(getU16(p.get(), 2 + 2 * i));
  return members;
}

// `room` reserves space for more ids than are stored: room 5 with 3 ids allocates 12 bytes and
// writes the count 3. The old list is freed only once the new one is filled, so on failure the
// group still has its former members.
bool storeMembers(ObjectSlot group, const std::vector<WORD>& ids, size_t room) {
  HGLOBAL list = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 2 * (std::max(room, ids.size()) + 1));
  if (list == 0) return false;
  {
    platform::LockedBlock<uint8_t> p(list);
    if (!p) {
      GlobalFree(list);
      return false;
    }
    putU16(p.get(), 0, static_cast<WORD>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) putU16(p.get(), 2 + 2 * i, ids[i]);
  }
  if (group.data() != 0) GlobalFree(group.data());
  group.setU16(slot::kData, list);
  return true;
}

void notifyFormChanged(HWND formWindow) {
  const HostValues& host = task().host;
  if (task().run.editMode != 0 && host.statusWindow != 0) PostMessage(host.statusWindow, kFormChangedMessage, formWindow, 0);
}

}  // namespace plt

BOOL COLLECTGROUPMEMBERS(HGLOBAL record, int selectionIndex) {
  FormView form(record);
  if (!form.valid() || !form.inUse(selectionIndex)) return FALSE;
  ObjectSlot selection = form.object(selectionIndex);
  RECT area = selection.rect();
  std::vector<WORD> ids;
  RECT all{};
  // Only slots before the selection are looked at, so it never collects itself, and the ids come
  // out in slot order.
  for (int i = 0; i < selectionIndex; ++i) {
    ObjectSlot object = form.object(i);
    if (object.kind() == kKindMenuItem) continue;
    RECT r = object.rect();
    // A rectangle without width or height is widened for the test and the union only; the object's
    // own stays. A point at (10,10) counts as (8,8,12,12).
    if (isEmpty(r)) r = RECT{clamp16(r.left - 2), clamp16(r.top - 2), clamp16(r.right + 2), clamp16(r.bottom + 2)};
    // An object must lie wholly inside; sharing an edge with the area still counts.
    if (r.left < area.left || r.top < area.top || r.right > area.right || r.bottom > area.bottom) continue;
    all = ids.empty() ? r : unite(all, r);
    ids.push_back(object.id());
  }
  if (ids.empty()) return FALSE;
  // Room for one word more than the slots before the selection.
  if (!storeMembers(selection, ids, selectionIndex)) return FALSE;
  // Set only after the list is stored, so a FALSE return leaves the selection as it was.
  selection.setRect(all);
  return TRUE;
}

void DROPGROUPSELECT(HGLOBAL record, int index) {
  FormView form(record);
  // Only the last slot can go, because lowering the count by one removes exactly that slot from
  // the table.
  if (!form.valid() || !form.inUse(index) || index != form.count() - 1) return;
  ObjectSlot selection = form.object(index);
  if (selection.kind() != kKindGroupSelect) return;
  if (selection.props() != 0) GlobalFree(selection.props());
  if (selection.data() != 0) GlobalFree(selection.data());
  FARFREE(selection.name());
  // Clearing the slot comes after the frees, which read their handles from it.
  std::memset(selection.bytes(), 0, kObjectRecordSize);
  form.setU16(header::kCount, form.count() - 1);
  form.setU16(header::kLastId, form.lastId() - 1);
}

WORD TOGGLEGROUP(HWND formWindow, int16_t* current) {
  HGLOBAL record = formOfWindow(formWindow);
  if (current == nullptr || *current < 0) return 0;
  WORD kind;
  {
    FormView form(record);
    if (!form.valid() || !form.inUse(*current)) return 0;
    kind = form.object(*current).kind();
    if (kind == kKindGroupSelect) {
      // Changing the kind is enough: the member list and rectangle collected for the selection
      // carry over to the group.
      form.object(*current).setU16(slot::kKind, kKindGroup);
      return 1;
    }
  }
  if (kind != kKindGroup) return 0;
  *current = DELETEOBJECT(formWindow, *current);
  return 1;
}

// Shifts the members only; the group's own rectangle is not updated here.
void MOVEGROUPMEMBERS(HWND formWindow, int dx, int dy, int groupIndex) {
  HGLOBAL record = formOfWindow(formWindow);
  editMembers(record, groupIndex, WindowFollow::kMove, [dx, dy](ObjectSlot member, size_t) {
    RECT r = member.rect();
    member.setRect(RECT{clamp16(r.left + dx), clamp16(r.top + dy), clamp16(r.right + dx), clamp16(r.bottom + dy)});
    return true;
  });
}

void SCALEGROUPMEMBERS(HWND formWindow, POINT oldOrigin, POINT newOrigin, int oldWidth, int oldHeight, POINT newSize,
                       int groupIndex) {
  HGLOBAL record = formOfWindow(formWindow);
  // Products are taken in 32 bits: a 16-bit product overflows on forms of ordinary size. An old
  // extent of 0 keeps the scale 1 instead of dividing by zero.
  auto scale = [](int v, int oldStart, int newStart, int oldExtent, int newExtent) {
    // Each edge is mapped on its own, so edges that coincide before still coincide after. With old
    // start 100, new start 50 and extent 200 becoming 300, the edge 150 goes to 50 * 300 / 200 +
    // 50 = 125.
    if (oldExtent == 0) return clamp16(v - oldStart + newStart);
    return clamp16(static_cast<int32_t>(v - oldStart) * newExtent / oldExtent + newStart);
  };
  editMembers(record, groupIndex, WindowFollow::kMoveAndSize, [&](ObjectSlot member, size_t) {
    RECT r = member.rect();
    member.setRect(RECT{scale(r.left, oldOrigin.x, newOrigin.x, oldWidth, newSize.x),
                        scale(r.top, oldOrigin.y, newOrigin.y, oldHeight, newSize.y),
                        scale(r.right, oldOrigin.x, newOrigin.x, oldWidth, newSize.x),
                        scale(r.bottom, oldOrigin.y, newOrigin.y, oldHeight, newSize.y)});
    return true;
  });
  // Division drops fractions, so the group takes the rectangle its members really got rather than
  // the requested size.
  fitGroupToMembers(record, groupIndex);
}

void ALIGNGROUPMEMBERS(HWND formWindow, int groupIndex, WORD command) {
  HGLOBAL record = formOfWindow(formWindow);
  // Read once before any member moves, so all are aligned to the same rectangle.
  RECT g = groupRect(record, groupIndex);
  editMembers(record, groupIndex, WindowFollow::kMove, [&](ObjectSlot member, size_t) {
    RECT r = member.rect();
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    int left = r.left;
    int top = r.top;
    switch (command) {
      case 65: left = g.left; break;
      case 66: left = g.right - w; break;
      case 67: top = g.top; break;
      case 68: top = g.bottom - h; break;
      // For a group from 100 to 300 and a member 40 wide, 66 gives left 260 and 69 gives (200 -
      // 40) / 2 + 100 = 180.
      case 69: left = (g.right - g.left - w) / 2 + g.left; break;
      case 70: top = (g.bottom - g.top - h) / 2 + g.top; break;
      // An unknown command moves no member, though the refit and repaint below still run.
      default: return false;
    }
    member.setRect(RECT{clamp16(left), clamp16(top), clamp16(left + w), clamp16(top + h)});
    return true;
  });
  fitGroupToMembers(record, groupIndex);
  repaintForm(formWindow);
}

void SAMESIZEGROUPMEMBERS(HWND formWindow, int groupIndex, WORD heights) {
  HGLOBAL record = formOfWindow(formWindow);
  RECT reference{};
  editMembers(record, groupIndex, WindowFollow::kSize, [&](ObjectSlot member, size_t n) {
    RECT r = member.rect();
    // The first member in the list is the model and is not changed; the others keep their top left
    // corner and take over its height or its width, never both.
    if (n == 0) {
      reference = r;
      return false;
    }
    if (heights != 0) {
      r.bottom = clamp16(r.top + (reference.bottom - reference.top));
    } else {
      r.right = clamp16(r.left + (reference.right - reference.left));
    }
    member.setRect(r);
    return true;
  });
  fitGroupToMembers(record, groupIndex);
  repaintForm(formWindow);
}

void SPACEGROUPMEMBERS(HWND formWindow, int groupIndex, WORD down, int gap) {
  HGLOBAL record = formOfWindow(formWindow);
  std::vector<WORD> members = groupMembers(record, groupIndex);
  // The anchor: the smallest top (down) or left (across), ties to the smaller left (top); only a
  // strictly smaller position replaces it.
  WORD anchorId = 0;
  RECT anchor{};
  editMembers(record, groupIndex, WindowFollow::kMove, [&](ObjectSlot member, size_t n) {
    RECT r = member.rect();
    auto key = [down](const RECT& x) { return down != 0 ? std::pair(x.top, x.left) : std::pair(x.left, x.top); };
    if (n == 0 || key(r) < key(anchor)) {
      anchor = r;
      anchorId = member.id();
    }
    // This pass only searches; returning false leaves the windows alone.
    return false;
  });
  if (members.empty()) return;
  RECT previous = anchor;
  editMembers(record, groupIndex, WindowFollow::kMoveAndSize, [&](ObjectSlot member, size_t) {
    // The anchor stays where it is and the others line up after it in list order, not by their
    // present position.
    if (member.id() == anchorId) return false;
    RECT r = member.rect();
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    int left = down != 0 ? anchor.left : gap + previous.right;
    // Going down with gap 5 from an anchor whose bottom is 30, a member 20 high gets top 35 and
    // bottom 55, and the next one starts at 60. The other coordinate is taken from the anchor, so
    // the row or column is also aligned.
    int top = down != 0 ? gap + previous.bottom : anchor.top;
    previous = RECT{clamp16(left), clamp16(top), clamp16(left + w), clamp16(top + h)};
    member.setRect(previous);
    return true;
  });
  fitGroupToMembers(record, groupIndex);
  repaintForm(formWindow);
}
