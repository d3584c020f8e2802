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

#include <cstdint>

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

// Little-endian field access on a byte image at p_.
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

// A view of one slot's bytes inside a locked record.
class ObjectSlot : public ByteFields {
 public:
  explicit ObjectSlot(uint8_t* bytes) : ByteFields(bytes) {}

  WORD id() const { return u16(slot::kId); }
  WORD kind() const { return u16(slot::kKind); }
  WORD dataFormat() const { return u16(slot::kDataFormat); }
  WORD flags() const { return u16(slot::kFlags); }
  WORD eventMask() const { return u16(slot::kEventMask); }
  DWORD name() const { return u32(slot::kName); }
  HGLOBAL props() const { return u16(slot::kProps); }
  HGLOBAL actionBlock() const { return u16(slot::kAction); }
  HGLOBAL data() const { return u16(slot::kData); }
  HWND window() const { return u16(slot::kWindow); }
  HANDLE palette() const { return u16(slot::kPalette); }
  RECT rect() const { return RECT{i16(slot::kLeft), i16(slot::kTop), i16(slot::kRight), i16(slot::kBottom)}; }
  void setRect(const RECT& r) const {
    setI16(slot::kLeft, r.left);
    setI16(slot::kTop, r.top);
    setI16(slot::kRight, r.right);
    setI16(slot::kBottom, r.bottom);
  }
};

// A FormRecord locked for the lifetime of the view. Check valid() before use: a 0 or dead handle
// gives an invalid view. The view must be gone before the record is grown or freed.
class FormView : public ByteFields {
 public:
  explicit FormView(HGLOBAL record);

  bool valid() const { return p_ != nullptr; }
  HGLOBAL handle() const { return lock_.handle(); }

  WORD count() const { return u16(header::kCount); }
  WORD capacity() const { return u16(header::kCapacity); }
  WORD lastId() const { return u16(header::kLastId); }
  // The slot at index (0 <= index < capacity; the caller checks against count()).
  ObjectSlot object(int index) const { return ObjectSlot(p_ + kFormHeaderSize + index * kObjectRecordSize); }
  bool inUse(int index) const { return index >= 0 && index < count(); }

 private:
  platform::LockedBlock<uint8_t> lock_;
};

// The size in bytes of a record with `capacity` slots.
constexpr DWORD formRecordBytes(DWORD capacity) { return kFormHeaderSize + capacity * kObjectRecordSize; }

// The FormRecord of a form window (window word 0), 0 for none.
HGLOBAL formOfWindow(HWND formWindow);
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
