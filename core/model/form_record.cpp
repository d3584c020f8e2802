// FormRecord: making and freeing records, finding objects, table order, predicates, twips.
#include "model/form_record.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "kernel/locked_block.h"
#include "model/debug_log.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {

// Views a form record through a lock held for the view's lifetime, and builds on that view the
// making, freeing, searching and reordering of its slots. Functions given a window fetch the
// record handle from its window word, open a FormView and check valid() and inUse() before
// touching a slot. Deleting takes two steps: removeSlot copies the slot out and closes the gap,
// then freeSlotContents releases what the copy refers to. A view must end before its record is
// freed, so freeing functions confine it to an inner block.
FormView::FormView(HGLOBAL record) : ByteFields(nullptr), lock_(record) {
  p_ = lock_.get();
  // A block too small for its own header and slots is not a form record.
  if (p_ != nullptr) {
    DWORD size = GlobalSize(record);
    // The order matters: the header must be known to fit before the capacity is read from it. A
    // capacity of 20 then needs the header plus 20 slots of 82 bytes, and a count no larger than
    // the capacity keeps every slot in use inside the block.
    if (size < kFormHeaderSize || size < formRecordBytes(getU16(p_, header::kCapacity)) ||
        getU16(p_, header::kCount) > getU16(p_, header::kCapacity)) {
      lock_.unlock();
      p_ = nullptr;
    }
  }
}

std::string FormView::caption() const {
  const char* text = reinterpret_cast<const char*>(p_ + header::kCaption);
  // The bounded length keeps the read inside the field even when no terminator is stored there.
  return std::string(text, strnlen(text, header::kCaptionWidth - 1));
}

void FormView::setCaption(std::string_view text) const {
  // Clearing first removes the tail of a longer old caption and leaves the last byte zero, since
  // the copy stops one short of the width.
  std::memset(p_ + header::kCaption, 0, header::kCaptionWidth);
  std::memcpy(p_ + header::kCaption, text.data(), std::min(text.size(), header::kCaptionWidth - 1));
}

int16_t FormView::indexOf(WORD id) const {
  for (int i = 0; i < count(); ++i) {
    if (object(i).id() == id) return static_cast<int16_t>(i);
  }
  return -1;
}

namespace {
// The header offsets of the two values of a geometry pair.
std::pair<size_t, size_t> extentFields(FormExtent which) {
  switch (which) {
    case FormExtent::position: return {header::kLeft, header::kTop};
    case FormExtent::size: return {header::kWidth, header::kHeight};
    case FormExtent::client: break;
  }
  return {header::kClientWidth, header::kClientHeight};
}
}  // namespace

POINT FormView::extent(FormExtent which) const {
  auto [x, y] = extentFields(which);
  return POINT{i16(x), i16(y)};
}

void FormView::setExtent(FormExtent which, POINT value) const {
  auto [x, y] = extentFields(which);
  setI16(x, static_cast<int16_t>(value.x));
  setI16(y, static_cast<int16_t>(value.y));
}

SlotBytes ObjectSlot::copy() const {
  SlotBytes out;
  std::memcpy(out.data(), p_, out.size());
  return out;
}

void ObjectSlot::assign(const SlotBytes& from) const { std::memcpy(p_, from.data(), from.size()); }

HGLOBAL formOfWindow(HWND formWindow) {
  // Window 0 gives record 0, which makes an invalid FormView, so callers need only test valid().
  return formWindow != 0 ? GetWindowWord(formWindow, kFormWindowWordRecord) : 0;
}

bool removeSlot(HGLOBAL record, int index, uint8_t* removed) {
  FormView form(record);
  if (!form.valid() || !form.inUse(index)) return false;
  // Only the bytes are copied, so the handles in them pass to the caller, who must free them or
  // store them again.
  std::memcpy(removed, form.object(index).bytes(), kObjectRecordSize);
  WORD count = form.count();
  // With 5 objects and index 1, slots 2 to 4 move to 1 to 3, slot 4 is zeroed and the count
  // becomes 4. For the last object the move has length 0.
  std::memmove(form.object(index).bytes(), form.object(index + 1).bytes(),
               (count - index - 1) * kObjectRecordSize);
  // After the move the last slot still repeats the handles of the one before it; zeroing it leaves
  // each handle with a single owner.
  std::memset(form.object(count - 1).bytes(), 0, kObjectRecordSize);
  form.setU16(header::kCount, count - 1);
  return true;
}

// Reads the handles without clearing them, so the same bytes must not be passed in twice. A copy
// from removeSlot and a slot still inside a record being released both serve.
void freeSlotContents(HWND formWindow, const uint8_t* removed) {
  ObjectSlot object(const_cast<uint8_t*>(removed));
  WORD kind = object.kind();
  // For these two kinds the palette goes to FREEOBJECTDATA along with the data, so the palette
  // branches further down leave it alone.
  bool picture = kind == kKindPicture || kind == kKindButton;
  if (picture) {
    FREEOBJECTDATA(object.data(), object.palette(), object.dataFormat() & kDataFormatMask);
  } else {
    if (object.data() != 0) GlobalFree(object.data());
  }
  if (object.window() != 0) DestroyWindow(object.window());
  // A table keeps its line index in the palette slot: a global block, not a GDI object.
  if (kind == kKindTable && object.palette() != 0) {
    GlobalFree(object.palette());
  } else if (!picture && object.palette() != 0) {
    DeleteObject(object.palette());
  }
  if (object.props() != 0) {
    // The field's value is reached through the property block, so it has to go before the block
    // itself.
    if (kind == kKindDataField) FREEFIELDVALUE(formWindow, object.props());
    GlobalFree(object.props());
  }
  if (object.actionBlock() != 0) GlobalFree(object.actionBlock());
  FARFREE(object.name());
}

}  // namespace plt

using namespace plt;

PLT_API HGLOBAL PLINITPLTSTRUCT() {
  PLT_ENTRY(0);
  HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, formRecordBytes(kSlotGrowth));
  if (record == 0) return 0;
  // The zeroed block still has capacity and count 0 here, which the view's size check accepts; the
  // real capacity is stored only afterwards, for room already allocated.
  FormView form(record);
  if (!form.valid()) {
    GlobalFree(record);
    return 0;
  }
  form.setU16(header::kCapacity, kSlotGrowth);
  form.setI16(header::kWidth, static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN)));
  form.setI16(header::kHeight, static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN)));
  // The default client area is that of a maximized window less a sizing frame on both sides: a
  // full-screen width of 640 with frames of 4 gives 632.
  form.setI16(header::kClientWidth,
              static_cast<int16_t>(GetSystemMetrics(SM_CXFULLSCREEN) - 2 * GetSystemMetrics(SM_CXFRAME)));
  form.setI16(header::kClientHeight,
              static_cast<int16_t>(GetSystemMetrics(SM_CYFULLSCREEN) - 2 * GetSystemMetrics(SM_CYFRAME)));
  form.setU16(header::kVersion, kFormVersion);
  form.setU16(header::kMarker, kFormMarker);
  form.setU32(header::kBackColor, kSystemColor);
  form.setU32(header::kStyle, kDefaultFormStyle);
  return record;
}

void plt::freeFormIcon(WORD icon) {
  // DestroyIcon is tried first, and its failure is what marks the word as a memory block to be
  // freed with GlobalFree.
  if (icon != 0 && !DestroyIcon(static_cast<HICON>(icon))) GlobalFree(icon);
}

PLT_API void PLRELEASEPLTSTRUCT(HGLOBAL record) {
  PLT_ENTRY_VOID();
  if (record == 0) return;
  {
    // The inner block unlocks the record before it is freed below. If the view is invalid, its
    // contents are left alone and just the block itself is freed.
    FormView form(record);
    if (form.valid()) {
      for (size_t block : {header::kBlockAHandle, header::kMenuHandle, header::kMaskHandle, header::kChecksHandle}) {
        if (form.u16(block) != 0) GlobalFree(form.u16(block));
      }
      freeFormIcon(form.u16(header::kIconHandle));
      // There is no form window at this point, so 0 is passed for it.
      for (int i = 0; i < form.count(); ++i) freeSlotContents(0, form.object(i).bytes());
    }
  }
  GlobalFree(record);
}

namespace {

// Whether a text can be the name of an object of the current task. Names are texts of the task's
// far heap, each shorter than its largest block, and texts that compare equal without regard to
// case have the same length (a ligature matches only a ligature): a longer text names none.
bool mayBeObjectName(LPCSTR text) {
  // One byte of the largest block is kept for the terminator: a largest block of 71 allows 70
  // characters. The scan stops after 71, so a very long text is not read to its end. With no block
  // at all, only the empty text passes.
  WORD largest = task().farHeap.largestBlock();
  size_t longest = largest > 0 ? largest - 1u : 0;
  return strnlen(text, longest + 1) <= longest;
}

}  // namespace

int16_t plt::findObject(HWND formWindow, LPCSTR nameOrId, LPWORD kind, LPWORD dataFormat) {
  // Both results are cleared before any return, so a caller that finds nothing sees 0 in them.
  if (kind != nullptr) *kind = 0;
  if (dataFormat != nullptr) *dataFormat = 0;
  // This must be settled before the text is read, because an id passed as a pointer does not point
  // at characters.
  bool byId = isObjectIdPointer(nameOrId);
  // Unless missing names are logged, a text that no name can equal needs no search.
  if (!byId && nameOrId != nullptr && !mayBeObjectName(nameOrId) && task().settings.debug == 0) return -1;
  FormView form(formOfWindow(formWindow));
  if (!form.valid() || nameOrId == nullptr) return -1;
  // The first match in table order wins; names are compared without regard to case.
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    bool match = byId ? object.id() == objectIdOf(nameOrId) : lstrcmpi(FARTEXT(object.name()), nameOrId) == 0;
    if (match) {
      if (kind != nullptr) *kind = object.kind();
      if (dataFormat != nullptr) *dataFormat = object.dataFormat();
      return static_cast<int16_t>(i);
    }
  }
  // Only failed searches by name are logged, and only for texts of 1 to 70 characters. A window
  // without a valid form has already returned above.
  if (!byId && task().settings.debug != 0) {
    size_t length = strlen(nameOrId);
    if (length > 0 && length <= kMaxObjectName) LOGUNKNOWNOBJECT(formWindow, kLogUnknownObject, nameOrId);
  }
  return -1;
}

PLT_API int16_t _FINDOBJECT(HWND formWindow, LPCSTR nameOrId, LPWORD kind, LPWORD dataFormat) {
  PLT_ENTRY(-1);
  return findObject(formWindow, nameOrId, kind, dataFormat);
}

PLT_API int16_t OBJECTINDEXFROMID(HGLOBAL record, WORD id) {
  FormView form(record);
  return form.valid() ? form.indexOf(id) : int16_t{-1};
}

// The result is wider than an id, so id 65535 stays distinct from the -1 for no object.
int32_t OBJECTIDATINDEX(HGLOBAL record, int index) {
  FormView form(record);
  if (!form.valid() || !form.inUse(index)) return -1;
  return form.object(index).id();
}

void DELETEOBJECTBYID(HWND formWindow, WORD id) {
  HGLOBAL record = formOfWindow(formWindow);
  uint8_t removed[kObjectRecordSize];
  // An unknown id arrives as index -1, which removeSlot refuses. The slot leaves the table before
  // its contents are freed, so messages sent while its window is destroyed no longer find it
  // there.
  if (!removeSlot(record, OBJECTINDEXFROMID(record, id), removed)) return;
  freeSlotContents(formWindow, removed);
}

PLT_API int16_t _BRINGTOTOP1(HGLOBAL record, int16_t index) {
  PLT_ENTRY(index);
  FormView form(record);
  if (!form.valid() || !form.inUse(index)) return index;
  // Walks back over controls and data fields and stops behind the nearest object of another kind.
  // For line, edit box, data field, button with index 3, the target is 1: the edit box and data
  // field move to 2 and 3, and 1 is returned as the object's new index.
  int target = index;
  while (target > 0) {
    WORD before = form.object(target - 1).kind();
    if (!ISCONTROLKIND(before) && before != kKindDataField) break;
    --target;
  }
  if (target == index) return index;
  // The slot is saved first because the shift below overwrites its old place.
  uint8_t moving[kObjectRecordSize];
  std::memcpy(moving, form.object(index).bytes(), kObjectRecordSize);
  std::memmove(form.object(target + 1).bytes(), form.object(target).bytes(), (index - target) * kObjectRecordSize);
  std::memcpy(form.object(target).bytes(), moving, kObjectRecordSize);
  return static_cast<int16_t>(target);
}

BOOL ISCONTROLKIND(WORD kind) {
  switch (kind) {
    case kKindEditBox:
    case kKindTable:
    case kKindInputBox:
    case kKindButton:
    case kKindListBox:
    case kKindComboBox:
    case kKindScrollBar:
    case kKindSpreadsheet:
    case kKindOptionList:
    case kKindCustomControl:
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL HASFONTWINDOW(WORD kind) { return ISCONTROLKIND(kind) && kind != kKindTable && kind != kKindScrollBar; }

namespace {

// The kind of an object in use, 0 for a negative or unused index.
WORD kindAt(HGLOBAL record, int index) {
  FormView form(record);
  return form.valid() && form.inUse(index) ? form.object(index).kind() : 0;
}

WORD flagsAt(HWND formWindow, int index) {
  FormView form(formOfWindow(formWindow));
  return form.valid() && form.inUse(index) ? form.object(index).flags() : 0;
}

}  // namespace

BOOL ISGROUPSELECT(HGLOBAL record, int index) { return kindAt(record, index) == kKindGroupSelect; }

BOOL ISANYGROUP(HGLOBAL record, int index) {
  WORD kind = kindAt(record, index);
  return kind == kKindGroupSelect || kind == kKindGroup;
}

namespace plt {

BOOL objectShowsHandCursor(HWND formWindow, int index) { return (flagsAt(formWindow, index) & kObjectHandCursor) != 0; }

BOOL objectEditsCells(HWND formWindow, int index) { return (flagsAt(formWindow, index) & kObjectCellEdit) != 0; }

BOOL objectCanBeDragged(HWND formWindow, int index) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid() || !form.inUse(index)) return FALSE;
  ObjectSlot object = form.object(index);
  // Without the flag nothing else counts; with it, kinds other than list and combo boxes need no
  // further test.
  if ((object.flags() & kObjectDraggable) == 0) return FALSE;
  if (object.kind() != kKindListBox && object.kind() != kKindComboBox) return TRUE;
  // A list is draggable only while it holds data.
  platform::LockedBlock<const char> text(object.data());
  return text && text[0] != '\0';
}

bool objectNameText(HWND formWindow, LPCSTR nameOrId, char* out, size_t size) {
  if (size == 0) return false;
  // Emptied before the lookup, so an id that is not found leaves an empty text along with the
  // false result.
  out[0] = '\0';
  if (!isObjectIdPointer(nameOrId)) {
    if (nameOrId != nullptr) lstrcpyn(out, nameOrId, static_cast<int>(size));
    return true;
  }
  int16_t index = _FINDOBJECT(formWindow, nameOrId, nullptr, nullptr);
  if (index < 0) return false;
  FormView form(formOfWindow(formWindow));
  lstrcpyn(out, FARTEXT(form.object(index).name()), static_cast<int>(size));
  return true;
}

BOOL tableTakesFocus(HWND formWindow, int index) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid() || !form.inUse(index)) return FALSE;
  ObjectSlot object = form.object(index);
  // Either flag is enough; the final answer then depends on the table's property block.
  if ((object.flags() & (kObjectCellEdit | kObjectTakesFocus)) == 0) return FALSE;
  return TABLEHASDATA(object.props());
}

}  // namespace plt

void RESETFORMDISPLAY(HWND formWindow) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return;
  // With positions at 0 the scroll offset is 0 whatever the units are, so form and client
  // coordinates coincide until the view is scrolled.
  for (size_t field : {header::kVScrollRange, header::kHScrollRange, header::kVScrollPos, header::kHScrollPos,
                       header::kViewWidth, header::kViewHeight}) {
    form.setU16(field, 0);
  }
  HDC dc = GetDC(formWindow);
  form.setU16(header::kHUnit, static_cast<WORD>(GetDeviceCaps(dc, LOGPIXELSX)));
  form.setU16(header::kVUnit, static_cast<WORD>(GetDeviceCaps(dc, LOGPIXELSY)));
  ReleaseDC(formWindow, dc);
}

// MulDiv rounds to the nearest whole number: 100 twips at 96 dpi are 6.67 pixels and become 7.
int16_t DEVICEFROMTWIPS(int value, int dpi) { return static_cast<int16_t>(MulDiv(value, dpi, 1440)); }

// At 96 dpi a pixel is 15 twips, so 7 pixels give 105, and a value that began as 100 twips does
// not return exactly. The 16-bit result holds up to 2184 pixels at that resolution.
int16_t plt::twipsFromDevice(int value, int dpi) { return static_cast<int16_t>(MulDiv(value, 1440, dpi)); }

void TWIPSFROMDEVICEPOINT(POINT* point, int dpiX, int dpiY) {
  point->x = twipsFromDevice(point->x, dpiX);
  point->y = twipsFromDevice(point->y, dpiY);
}

void DEVICEPOINTFROMTWIPS(POINT* point, int dpiX, int dpiY) {
  point->x = DEVICEFROMTWIPS(point->x, dpiX);
  point->y = DEVICEFROMTWIPS(point->y, dpiY);
}
