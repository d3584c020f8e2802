// Whole objects through the clipboard (see object_paste.h).
#include "model/object_paste.h"

#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/duplicate_objects.h"
#include "model/far_heap.h"
#include "model/form_file_link.h"
#include "model/form_file_writer.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/object_groups.h"
#include "model/running_form_hooks.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;

namespace {

constexpr const char* kClipFileName = "~clip.tmp";
// Counts the closing NUL, so the longest path accepted from the clipboard has 127 characters.
constexpr size_t kPathSize = 128;
constexpr WORD kNoSelection = 0xFFFF;

// "~clip.tmp" in the host program's directory.
std::string clipFilePath(HWND formWindow) {
  char path[kPathSize + 16] = {};
  MODULEDIRFILE(formWindow, kClipFileName, path);
  return path;
}

// The path of the clipboard form file, empty when the clipboard holds none or a damaged one.
std::string clipboardFormPath(HWND formWindow) {
  UINT format = task().host.viewFormat;
  // OpenClipboard comes last in the condition, so this return never leaves the clipboard open.
  // Past this point every path has to reach CloseClipboard.
  if (format == 0 || !IsClipboardFormatAvailable(format) || !OpenClipboard(formWindow)) return "";
  std::string path;
  bool whole = false;
  if (HGLOBAL block = GetClipboardData(format)) {
    DWORD size = GlobalSize(block);
    if (platform::LockedBlock<const char> p(block); p) {
      // The search stops at the end of the block. A 10-byte block without a NUL gives length 10,
      // which is not below the size, and is rejected instead of being read further.
      size_t length = strnlen(p.get(), size);
      whole = length < size && length < kPathSize;
      if (whole) path.assign(p.get(), length);
    }
  }
  CloseClipboard();
  if (!whole) return "";
  return path.empty() ? clipFilePath(formWindow) : path;
}

// The comparison ignores case, so "Total" counts as taken when the form holds "TOTAL".
bool nameInUse(HGLOBAL record, const char* name) {
  FormView form(record);
  for (int i = 0; i < form.count(); ++i) {
    if (lstrcmpi(FARTEXT(form.object(i).name()), name) == 0) return true;
  }
  return false;
}

// Moves the source object by (dx, dy) before it is merged.
void moveSourceObject(HGLOBAL source, int index, int dx, int dy) {
  FormView form(source);
  if (!form.inUse(index)) return;
  RECT r = form.object(index).rect();
  OffsetRect(&r, dx, dy);
  form.object(index).setRect(r);
}

// The group's member list taken from the source (so that releasing the source keeps it), each
// member merged and named in the list by its new id; members that could not be merged leave it.
// The new group is added at `rect`. Its index, or -1.
int16_t mergeGroup(HGLOBAL source, int groupIndex, HGLOBAL* target, POINT moveBy, RECT rect) {
  WORD kind;
  HGLOBAL list;
  {
    FormView form(source);
    if (!form.valid() || !form.inUse(groupIndex)) return -1;
    kind = form.object(groupIndex).kind();
    list = form.object(groupIndex).data();
  }
  if ((kind != kKindGroupSelect && kind != kKindGroup) || list == 0) return -1;
  // Read before the slot's data handle is cleared below, because groupMembers finds the list
  // through that slot.
  std::vector<WORD> members = groupMembers(source, groupIndex);
  {
    FormView form(source);
    // From here the list handle is held only by the local variable, until the new group receives
    // it at the end.
    form.object(groupIndex).setU16(slot::kData, 0);
  }
  std::vector<WORD> merged;
  for (WORD member : members) {
    // The list holds ids of the source form, while merging works on table indexes. An id that no
    // longer has an object is skipped.
    int index = OBJECTINDEXFROMID(source, member);
    if (index < 0) continue;
    moveSourceObject(source, index, moveBy.x, moveBy.y);
    int32_t id = OBJECTIDATINDEX(*target, MERGEPASTEDOBJECT(source, index, target));
    if (id >= 0) merged.push_back(static_cast<WORD>(id));
  }
  {
    platform::LockedBlock<> p(list);
    if (p) {
      // The list is rewritten in place, which fits because there are never more merged ids than
      // old ones. With three members of which one failed, the count becomes 2 and the ids lie at
      // offsets 2 and 4; the old id at offset 6 is left behind but no longer counted.
      putU16(p.get(), 0, static_cast<WORD>(merged.size()));
      for (size_t i = 0; i < merged.size(); ++i) putU16(p.get(), 2 + 2 * i, merged[i]);
    }
  }
  return addGroupHolding(target, kind, rect, list);
}

// The object the clipboard form saved as its selection, merged into the window's form (centred on
// `point` when one is given, in form coordinates). 1 when something was pasted.
WORD pasteClipForm(HWND formWindow, const POINT* point) {
  std::string path = clipboardFormPath(formWindow);
  if (path.empty()) return 0;
  HGLOBAL clip = READFORMFILE(path.c_str(), 1);
  if (clip == 0) return 0;
  int selection;
  WORD kind = 0;
  RECT rect{};
  {
    FormView form(clip);
    selection = form.u16(header::kSavedSelection);
    // The saved index comes from a file, so it is checked against the table as well as against the
    // "none" value; both cases become -1 and paste nothing.
    if (selection == kNoSelection || !form.inUse(selection)) selection = -1;
    if (selection >= 0) {
      kind = form.object(selection).kind();
      rect = form.object(selection).rect();
    }
  }
  if (selection < 0) {
    PLRELEASEPLTSTRUCT(clip);
    return 0;
  }
  // A local copy of the handle that the merge calls may replace. The window word still holds the
  // old value until it is written back below.
  HGLOBAL target = formOfWindow(formWindow);
  bool group = kind == kKindGroupSelect || kind == kKindGroup;
  int16_t index;
  if (group) {
    index = point != nullptr ? MERGEPASTEDGROUPATPOINT(clip, selection, &target, *point)
                             : MERGEPASTEDGROUP(clip, selection, &target);
  } else {
    if (point != nullptr) {
      int width = rect.right - rect.left, height = rect.bottom - rect.top;
      // Shifts the object so that its centre falls on the point. With left 10, right 50 and point
      // x 100 the move is 100 - 20 - 10 = 70, giving 80 to 120. The move is made in the
      // clipboard's copy, so the merge simply takes over the final rectangle.
      moveSourceObject(clip, selection, point->x - width / 2 - rect.left, point->y - height / 2 - rect.top);
    }
    index = MERGEPASTEDOBJECT(clip, selection, &target);
  }
  PLRELEASEPLTSTRUCT(clip);
  // A failed merge stores -1 here as 0xFFFF, so the window then has no current object.
  SetWindowWord(formWindow, kFormWindowWordCurrent, static_cast<WORD>(index));
  // Written back even when the merge failed, because adding objects may already have changed the
  // handle, for example when a group's members were merged but the group itself was not added.
  SetWindowWord(formWindow, kFormWindowWordRecord, target);
  if (index < 0) return 0;
  INVALIDATEOBJECT(formWindow, index);
  return 1;
}

}  // namespace

// Adds a default object of the same kind and rectangle, settles its name, then copies the source's
// contents over it. Kind, rectangle and name are taken out first, so the view of the source has
// ended before the target is changed.
int16_t MERGEPASTEDOBJECT(HGLOBAL source, int sourceIndex, HGLOBAL* target) {
  WORD kind;
  RECT rect;
  std::string name;
  {
    FormView form(source);
    if (!form.valid() || !form.inUse(sourceIndex)) return -1;
    kind = form.object(sourceIndex).kind();
    rect = form.object(sourceIndex).rect();
    name = FARTEXT(form.object(sourceIndex).name());
  }
  int16_t index = ADDOBJECTWITHDEFAULTS(target, 1, kind, POINT{rect.left, rect.top}, POINT{rect.right, rect.bottom});
  if (index < 0) return -1;
  // The new object is already in the table, so its own default name is compared too. If the source
  // name equals it, nothing needs to be stored.
  if (!name.empty() && !nameInUse(*target, name.c_str())) {
    // The view is opened only now, since adding the object may have replaced the target's handle.
    FormView form(*target);
    ObjectSlot object = form.object(index);
    // The handle that comes back must go into the slot, as it need not be the one passed in.
    object.setU32(slot::kName, _OPTILSTRCPY(object.name(), name.c_str()));
  }
  copyObjectInto(source, sourceIndex, target, index);
  return index;
}

int16_t MERGEPASTEDGROUP(HGLOBAL source, int groupIndex, HGLOBAL* target) {
  RECT rect{};
  {
    FormView form(source);
    if (!form.valid() || !form.inUse(groupIndex)) return -1;
    rect = form.object(groupIndex).rect();
  }
  return mergeGroup(source, groupIndex, target, POINT{0, 0}, rect);
}

int16_t MERGEPASTEDGROUPATPOINT(HGLOBAL source, int groupIndex, HGLOBAL* target, POINT point) {
  RECT rect{};
  {
    FormView form(source);
    if (!form.valid() || !form.inUse(groupIndex)) return -1;
    rect = form.object(groupIndex).rect();
  }
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  // One offset serves the group's rectangle and its members, which keeps their layout. A group at
  // (30, 40) pasted at (100, 100) moves everything by (70, 60).
  POINT moveBy{static_cast<int16_t>(point.x - rect.left), static_cast<int16_t>(point.y - rect.top)};
  OffsetRect(&rect, moveBy.x, moveBy.y);
  int16_t index = mergeGroup(source, groupIndex, target, moveBy, rect);
  SetCursor(old);
  return index;
}

WORD COPYSELECTIONTOCLIPBOARD(HWND formWindow, int index) {
  HGLOBAL record = formOfWindow(formWindow);
  UINT format = task().host.viewFormat;
  std::string path = clipFilePath(formWindow);
  char saved[kPathSize] = {};
  lstrcpyn(saved, path.c_str(), sizeof saved);
  // The form is saved before the clipboard is opened, so a failed save leaves the earlier
  // clipboard contents in place and no path to an unwritten file is published.
  if (format == 0 || saveFormKeepingSelection(record, static_cast<WORD>(index), saved) == 0) return 0;
  if (!OpenClipboard(formWindow)) return 0;
  EmptyClipboard();
  size_t length = std::strlen(saved);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(length + 1));
  bool put = false;
  if (block != 0) {
    if (platform::LockedBlock<> p(block); p) std::memcpy(p.get(), saved, length + 1);
    put = SetClipboardData(format, block) != 0;
    // A block the clipboard accepted belongs to the system and must not be freed here; only a
    // refused one is still ours.
    if (!put) GlobalFree(block);
  }
  CloseClipboard();
  auto render = runningFormHooks().renderObjectPicture;
  // The picture is an extra: without a hook, or if drawing it fails, the copy still counts as done
  // because the path is on the clipboard.
  if (put && task().run.editMode != 0 && render != nullptr) render(formWindow, record, index);
  return put ? 1 : 0;
}

WORD PASTEOBJECTSFROMCLIPBOARD(HWND formWindow) { return pasteClipForm(formWindow, nullptr); }

WORD PASTEOBJECTSATPOINT(HWND formWindow, POINT point) {
  POINT offset = formScrollOffset(formOfWindow(formWindow));
  // The scroll offset turns window pixels into form coordinates: a click at (20, 30) in a form
  // scrolled down by 100 means (20, 130).
  POINT inForm{static_cast<int16_t>(point.x + offset.x), static_cast<int16_t>(point.y + offset.y)};
  return pasteClipForm(formWindow, &inForm);
}
