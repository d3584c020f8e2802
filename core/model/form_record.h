// A form in memory, as the core works on it: the views of a `FormRecord` and its slots, and the
// operations on the table of objects. The layouts of the header, the slots, the kinds and the
// `ActionBlock` are public (plt_form_records.h). The same bytes begin every form file: the header
// and slots are written out unchanged, with coordinates in twips instead of pixels and the file
// positions of each object's blocks filled in (handles mean nothing in a file). A record never
// exceeds 65,535 bytes (780 slots when grown by 20 from 20).
//
// Handles inside the record (blocks of the header and of each object) belong to the record and
// are freed with it. The designer surface and every running form window keep the record's handle
// in window word 0 and the current object's index in window word 2 (-1 for none).
#pragma once

#include "kernel/locked_block.h"
#include "plt.h"
#include "plt_form_records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/le_bytes.h"
#include "wintypes.h"

namespace plt {

constexpr WORD kSlotGrowth = 20;
constexpr DWORD kMaxFormRecordBytes = 65535;
constexpr WORD kFormVersion = 7;
constexpr WORD kFormMarker = 9999;
constexpr DWORD kDefaultFormStyle = 0x80CC0000;
constexpr size_t kMaxObjectName = 70;
constexpr int kFormWindowWordRecord = 0;   // window word of the FormRecord handle
constexpr int kFormWindowWordCurrent = 2;  // window word of the current object index

// True for the kinds shown as a child window at run time; the others are drawn by the form.
constexpr bool hasRunTimeWindow(WORD kind) {
  switch (kind) {
    case kKindEditBox: case kKindTable: case kKindInputBox: case kKindButton: case kKindListBox:
    case kKindComboBox: case kKindScrollBar: case kKindSpreadsheet: case kKindOptionList:
    case kKindCustomControl:
      return true;
    default:
      return false;
  }
}

// Little-endian field access on a byte image at p_. Only core/model reads the record by offset
// (a CTest check keeps it so); everywhere else uses the named fields of the views below.
class ByteFields {
 public:
  uint8_t* bytes() const { return p_; }
  WORD u16(size_t offset) const { return getU16(p_, offset); }
  int16_t i16(size_t offset) const { return getI16(p_, offset); }
  DWORD u32(size_t offset) const { return getU32(p_, offset); }
  void setU16(size_t offset, WORD value) const { putU16(p_, offset, value); }
  void setI16(size_t offset, int16_t value) const { putI16(p_, offset, value); }
  void setU32(size_t offset, DWORD value) const { putU32(p_, offset, value); }

 protected:
  explicit ByteFields(uint8_t* bytes) : p_(bytes) {}
  uint8_t* p_;
};

// The blocks a slot holds that the designer stores alike (storeSlotBlock).
enum class SlotBlock : size_t {
  props = slot::kProps,
  data = slot::kData,
};

// The two axes of a form's scrolled view.
enum class FormAxis { across, down };

// The pairs of window geometry a form's header keeps.
enum class FormExtent { position, size, client };

// The bytes of one slot, copied out of a record (removeSlot) or built before it is stored.
using SlotBytes = std::array<uint8_t, kObjectRecordSize>;

// A view of one slot's bytes inside a locked record (or of a copy of them). Every field of the
// ObjectRecord by name; the setters write through to the bytes.
class ObjectSlot : public ByteFields {
 public:
  explicit ObjectSlot(uint8_t* bytes) : ByteFields(bytes) {}
  // A view of bytes the caller only reads (a removed slot's copy, a slot handed to a reader).
  explicit ObjectSlot(const uint8_t* bytes) : ByteFields(const_cast<uint8_t*>(bytes)) {}

  WORD id() const { return u16(slot::kId); }
  void setId(WORD v) const { setU16(slot::kId, v); }
  WORD kind() const { return u16(slot::kKind); }
  WORD dataFormat() const { return u16(slot::kDataFormat); }
  void setDataFormat(WORD v) const { setU16(slot::kDataFormat, v); }
  WORD eventMask() const { return u16(slot::kEventMask); }
  void setEventMask(WORD v) const { setU16(slot::kEventMask, v); }
  WORD eventMaskHigh() const { return u16(slot::kEventMaskHigh); }
  void setEventMaskHigh(WORD v) const { setU16(slot::kEventMaskHigh, v); }
  WORD flags() const { return u16(slot::kFlags); }
  void setFlags(WORD v) const { setU16(slot::kFlags, v); }
  WORD flagsHigh() const { return u16(slot::kFlagsHigh); }
  void setFlagsHigh(WORD v) const { setU16(slot::kFlagsHigh, v); }
  RECT rect() const { return RECT{i16(slot::kLeft), i16(slot::kTop), i16(slot::kRight), i16(slot::kBottom)}; }
  void setRect(const RECT& r) const {
    setI16(slot::kLeft, static_cast<int16_t>(r.left));
    setI16(slot::kTop, static_cast<int16_t>(r.top));
    setI16(slot::kRight, static_cast<int16_t>(r.right));
    setI16(slot::kBottom, static_cast<int16_t>(r.bottom));
  }
  WORD hotKeyModifier() const { return u16(slot::kHotKeyModifier); }
  void setHotKeyModifier(WORD v) const { setU16(slot::kHotKeyModifier, v); }
  WORD hotKeyKey() const { return u16(slot::kHotKeyKey); }
  void setHotKeyKey(WORD v) const { setU16(slot::kHotKeyKey, v); }
  DWORD panelLink() const { return u32(slot::kPanelLink); }
  void setPanelLink(DWORD v) const { setU32(slot::kPanelLink, v); }
  DWORD name() const { return u32(slot::kName); }
  void setName(DWORD v) const { setU32(slot::kName, v); }
  HGLOBAL props() const { return u16(slot::kProps); }
  void setProps(HGLOBAL v) const { setU16(slot::kProps, v); }
  HGLOBAL actionBlock() const { return u16(slot::kAction); }
  void setActionBlock(HGLOBAL v) const { setU16(slot::kAction, v); }
  HGLOBAL data() const { return u16(slot::kData); }
  void setData(HGLOBAL v) const { setU16(slot::kData, v); }
  HWND window() const { return u16(slot::kWindow); }
  void setWindow(HWND v) const { setU16(slot::kWindow, v); }
  HANDLE palette() const { return u16(slot::kPalette); }
  void setPalette(HANDLE v) const { setU16(slot::kPalette, v); }
  WORD block(SlotBlock which) const { return u16(static_cast<size_t>(which)); }
  void setBlock(SlotBlock which, WORD v) const { setU16(static_cast<size_t>(which), v); }
  // Copies the slot's 82 bytes out (to free what it owned later, or to move it).
  SlotBytes copy() const;
  // Overwrites the slot's 82 bytes.
  void assign(const SlotBytes& from) const;
};

// A FormRecord locked for the lifetime of the view. Check valid() before use: a 0 or dead handle
// gives an invalid view. The view must be gone before the record is grown or freed. Every field
// of the FormHeader by name; the setters write through to the record.
class FormView : public ByteFields {
 public:
  explicit FormView(HGLOBAL record);

  bool valid() const { return p_ != nullptr; }
  HGLOBAL handle() const { return lock_.handle(); }

  WORD count() const { return u16(header::kCount); }
  void setCount(WORD v) const { setU16(header::kCount, v); }
  WORD capacity() const { return u16(header::kCapacity); }
  WORD lastId() const { return u16(header::kLastId); }
  void setLastId(WORD v) const { setU16(header::kLastId, v); }
  // The slot at index (0 <= index < capacity; the caller checks against count()).
  ObjectSlot object(int index) const { return ObjectSlot(p_ + kFormHeaderSize + index * kObjectRecordSize); }
  bool inUse(int index) const { return index >= 0 && index < count(); }

  // The caption (at most 40 characters); setCaption cuts a longer text and clears the rest of the
  // field.
  std::string caption() const;
  void setCaption(std::string_view text) const;

  int16_t left() const { return i16(header::kLeft); }
  void setLeft(int16_t v) const { setI16(header::kLeft, v); }
  int16_t top() const { return i16(header::kTop); }
  void setTop(int16_t v) const { setI16(header::kTop, v); }
  int16_t width() const { return i16(header::kWidth); }
  void setWidth(int16_t v) const { setI16(header::kWidth, v); }
  int16_t height() const { return i16(header::kHeight); }
  void setHeight(int16_t v) const { setI16(header::kHeight, v); }
  int16_t clientWidth() const { return i16(header::kClientWidth); }
  void setClientWidth(int16_t v) const { setI16(header::kClientWidth, v); }
  int16_t clientHeight() const { return i16(header::kClientHeight); }
  void setClientHeight(int16_t v) const { setI16(header::kClientHeight, v); }
  // A pair of the geometry (left and top, width and height, client width and height).
  POINT extent(FormExtent which) const;
  void setExtent(FormExtent which, POINT value) const;
  WORD flags() const { return u16(header::kFlags); }
  void setFlags(WORD v) const { setU16(header::kFlags, v); }

  // The designer's view: scroll ranges and positions, its client size in pixels, and the
  // display's dots per logical inch along each axis.
  WORD scrollRange(FormAxis axis) const { return u16(axis == FormAxis::down ? header::kVScrollRange : header::kHScrollRange); }
  void setScrollRange(FormAxis axis, WORD v) const { setU16(axis == FormAxis::down ? header::kVScrollRange : header::kHScrollRange, v); }
  WORD scrollPos(FormAxis axis) const { return u16(axis == FormAxis::down ? header::kVScrollPos : header::kHScrollPos); }
  void setScrollPos(FormAxis axis, WORD v) const { setU16(axis == FormAxis::down ? header::kVScrollPos : header::kHScrollPos, v); }
  WORD viewExtent(FormAxis axis) const { return u16(axis == FormAxis::down ? header::kViewHeight : header::kViewWidth); }
  void setViewExtent(FormAxis axis, WORD v) const { setU16(axis == FormAxis::down ? header::kViewHeight : header::kViewWidth, v); }
  WORD unit(FormAxis axis) const { return u16(axis == FormAxis::down ? header::kVUnit : header::kHUnit); }
  void setUnit(FormAxis axis, WORD v) const { setU16(axis == FormAxis::down ? header::kVUnit : header::kHUnit, v); }

  // Blocks the header holds.
  HGLOBAL menuHandle() const { return u16(header::kMenuHandle); }
  void setMenuHandle(HGLOBAL v) const { setU16(header::kMenuHandle, v); }
  HGLOBAL maskHandle() const { return u16(header::kMaskHandle); }
  void setMaskHandle(HGLOBAL v) const { setU16(header::kMaskHandle, v); }
  HGLOBAL checksHandle() const { return u16(header::kChecksHandle); }
  void setChecksHandle(HGLOBAL v) const { setU16(header::kChecksHandle, v); }
  WORD iconHandle() const { return u16(header::kIconHandle); }
  void setIconHandle(WORD v) const { setU16(header::kIconHandle, v); }

  COLORREF backColor() const { return u32(header::kBackColor); }
  void setBackColor(COLORREF v) const { setU32(header::kBackColor, v); }
  DWORD style() const { return u32(header::kStyle); }
  void setStyle(DWORD v) const { setU32(header::kStyle, v); }

  // How far the view is scrolled along an axis in pixels (the position times the unit).
  int scrollOffset(FormAxis axis) const { return scrollPos(axis) * unit(axis); }
  // The index of the object with `id`, -1 when no object in use has it.
  int16_t indexOf(WORD id) const;

 private:
  platform::LockedBlock<uint8_t> lock_;
};

// The size in bytes of a record with `capacity` slots.
constexpr DWORD formRecordBytes(DWORD capacity) { return kFormHeaderSize + capacity * kObjectRecordSize; }

// The FormRecord of a form window (window word 0), 0 for none.
HGLOBAL formOfWindow(HWND formWindow);
// The work of _FINDOBJECT for callers already inside an entry of the library (the task's state
// selected): the index of the object named (or with the id), or -1.
int16_t findObject(HWND formWindow, LPCSTR nameOrId, LPWORD kind, LPWORD dataFormat);
// Frees the form's icon word: an icon a script set (SetIcon) is destroyed, the block the form file
// reader read a file's icon into is freed (the two live in separate handle tables here).
void freeFormIcon(WORD icon);

// Removes slot `index` from the table: later slots move down one, count decreases (the last id
// stays). The slot's bytes are copied to `removed` (82 bytes) first, so that the caller can free
// what it owned. Nothing happens for an index outside the table (false).
bool removeSlot(HGLOBAL record, int index, uint8_t* removed);

// Frees what a removed slot owned: data by its format (kinds 57 and 551 through FREEOBJECTDATA),
// window, palette, property block (a data field's texts first), action block and name. `formWindow`
// may be 0 (a record that has no window).
void freeSlotContents(HWND formWindow, const uint8_t* removed);

}  // namespace plt

// Id of the object at `index`, -1 for a negative or unused index.
int32_t OBJECTIDATINDEX(HGLOBAL record, int index);
// Removes the object with `id` and frees what it owns; an id not in the table changes nothing.
void DELETEOBJECTBYID(HWND formWindow, WORD id);

// Predicates on kinds and objects (false for a negative index).
BOOL ISCONTROLKIND(WORD kind);
BOOL HASFONTWINDOW(WORD kind);
BOOL ISGROUPSELECT(HGLOBAL record, int index);
BOOL ISANYGROUP(HGLOBAL record, int index);

namespace plt {
// The object shows the hand cursor at run time.
BOOL objectShowsHandCursor(HWND formWindow, int index);
// The object may be dragged (a list box or combo box only while it holds data).
BOOL objectCanBeDragged(HWND formWindow, int index);
// The object's cells are edited in place.
BOOL objectEditsCells(HWND formWindow, int index);
// A table that edits its cells or takes the focus, and holds data: it can hold the focus.
BOOL tableTakesFocus(HWND formWindow, int index);
}  // namespace plt

// Zeroes the designer's scroll and view state of the window's form and stores the display's dots
// per logical inch as its units.
void RESETFORMDISPLAY(HWND formWindow);

// Twips conversions: 1440 twips per inch, 16-bit multiply-divide.
void TWIPSFROMDEVICEPOINT(POINT* point, int dpiX, int dpiY);
void DEVICEPOINTFROMTWIPS(POINT* point, int dpiX, int dpiY);
int16_t DEVICEFROMTWIPS(int value, int dpi);

namespace plt {
int16_t twipsFromDevice(int value, int dpi);
// Object ids passed where a name is expected, telling them apart from names. Two forms are ids:
// the tagged value of objectIdPointer (plt.h), and an id in place of a far pointer whose segment
// is 0, that is any non-null pointer value below 0x10000 (as outside callers pass them); nothing
// is ever mapped that low, so neither can be a name. Every export taking a name or id decodes it
// here.
inline bool isObjectIdPointer(LPCSTR p) {
  uintptr_t value = reinterpret_cast<uintptr_t>(p);
  return (value != 0 && value <= 0xFFFF) || (value & kObjectIdTag) == kObjectIdTag;
}
inline WORD objectIdOf(LPCSTR p) { return static_cast<WORD>(reinterpret_cast<uintptr_t>(p) & 0xFFFF); }
// A null or empty name, which names no object (and for many exports the form itself); an id never.
inline bool namesNoObject(LPCSTR p) { return p == nullptr || (!isObjectIdPointer(p) && p[0] == '\0'); }
// The text of a name or id for the commands that take object names as text: a name (null counts
// as empty) is copied as it stands, an id becomes the name of the object that has it, cut to
// `size` - 1 characters. False when the id names no object of the form.
bool objectNameText(HWND formWindow, LPCSTR nameOrId, char* out, size_t size);
}  // namespace plt
