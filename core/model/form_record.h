// A form in memory: the `FormRecord`, its 184-byte `FormHeader` and its 82-byte `ObjectRecord`
// slots, the object kinds, the `ActionBlock`, and the operations on the table of objects.
//
// The record is one moveable, shareable global block: the header, then `capacity` slots, of which
// the first `count` are in use, in table order. The same bytes begin every form file: the header
// and slots are written out unchanged, with coordinates in twips instead of pixels and the file
// positions of each object's blocks filled in (handles mean nothing in a file). All fields are
// little-endian and are reached through the offsets and accessors below, never through a struct
// laid over the bytes. A record never exceeds 65,535 bytes (780 slots when grown by 20 from 20).
//
// Handles inside the record (blocks of the header and of each object) belong to the record and
// are freed with it. The designer surface and every running form window keep the record's handle
// in window word 0 and the current object's index in window word 2 (-1 for none).
#pragma once

#include "plt.h"

#include <cstdint>

#include "model/le_bytes.h"
#include "wintypes.h"

namespace plt {

constexpr size_t kFormHeaderSize = 184;
constexpr size_t kObjectRecordSize = 82;
constexpr WORD kSlotGrowth = 20;
constexpr DWORD kMaxFormRecordBytes = 65535;
constexpr WORD kFormVersion = 7;
constexpr WORD kFormMarker = 9999;
constexpr COLORREF kSystemColor = 0xFF000000;  // "use the system's colour"
constexpr DWORD kDefaultFormStyle = 0x80CC0000;
constexpr size_t kMaxObjectName = 70;
constexpr int kFormWindowWordRecord = 0;   // window word of the FormRecord handle
constexpr int kFormWindowWordCurrent = 2;  // window word of the current object index

// FormHeader: byte offsets and widths.
namespace header {
constexpr size_t kCaption = 0;             // 41 bytes: caption, NUL-terminated (40 characters)
constexpr size_t kCaptionWidth = 41;
constexpr size_t kVersion = 41;            // u16: 7 in memory and in files written
constexpr size_t kSavedSelection = 43;     // u16: designer's current object when saved
constexpr size_t kLeft = 45;               // i16 window position
constexpr size_t kTop = 47;
constexpr size_t kWidth = 49;              // i16 window size
constexpr size_t kHeight = 51;
constexpr size_t kClientWidth = 53;        // i16 client extent
constexpr size_t kClientHeight = 55;
constexpr size_t kFlags = 57;              // u16: 2 MDI child, 4 MDI frame, 8 default size, 16 default position
constexpr size_t kCapacity = 59;           // u16: object slots in the record
constexpr size_t kLastId = 61;             // u16: the id most recently handed out
constexpr size_t kCount = 63;              // u16: objects in use
constexpr size_t kVScrollRange = 65;       // u16: designer view
constexpr size_t kHScrollRange = 67;
constexpr size_t kVScrollPos = 69;         // u16, in vertical units
constexpr size_t kHScrollPos = 71;         // u16, in horizontal units
constexpr size_t kViewWidth = 73;          // u16: designer view client size in pixels
constexpr size_t kViewHeight = 75;
constexpr size_t kHUnit = 77;              // u16: dots per logical inch across of the display
constexpr size_t kVUnit = 79;              // u16: dots per logical inch down
constexpr size_t kObjectsOffset = 81;      // u32: 184 in every file written
constexpr size_t kObjectsSize = 85;        // u16: bytes written for the slots
constexpr size_t kBlockAOffset = 87;       // u32
constexpr size_t kBlockASize = 91;         // u32
constexpr size_t kMenuOffset = 95;         // u32: form menu text
constexpr size_t kMenuSize = 99;           // u32
constexpr size_t kBlockAHandle = 103;      // u16: read, kept and written back unchanged
constexpr size_t kMenuHandle = 105;        // u16
constexpr size_t kBackColor = 107;         // u32 RGB; kSystemColor = system window colour
constexpr size_t kMaskOffset = 111;        // u32: data-field mask templates
constexpr size_t kMaskSize = 115;          // u32
constexpr size_t kMaskHandle = 119;        // u16
constexpr size_t kMarker = 121;            // u16: 9999
constexpr size_t kChecksOffset = 123;      // u32: compiled validation code
constexpr size_t kChecksSize = 127;        // u32
constexpr size_t kChecksHandle = 131;      // u16
constexpr size_t kReserved133 = 133;       // 13 bytes, zero
constexpr size_t kReserved146 = 146;       // u32, zero
constexpr size_t kSaveCount = 150;         // u32: counted saves
constexpr size_t kStyle = 154;             // u32: window style, 0x80CC0000 by default
constexpr size_t kNamesOffset = 158;       // u32: object name table
constexpr size_t kNamesSize = 162;         // u32
constexpr size_t kIconOffset = 166;        // u32
constexpr size_t kIconSize = 170;          // u32
constexpr size_t kIconHandle = 174;        // u16
constexpr size_t kReserved176 = 176;       // 8 bytes, zero
}  // namespace header

// Header flags.
constexpr WORD kFormMdiChild = 2;
constexpr WORD kFormMdiFrame = 4;
constexpr WORD kFormDefaultSize = 8;
constexpr WORD kFormDefaultPosition = 16;

// ObjectRecord: byte offsets within a slot.
namespace slot {
constexpr size_t kId = 0;              // u16: unique in the form, last id + 1, never reused
constexpr size_t kReserved2 = 2;       // 4 x u16, zero
constexpr size_t kKind = 10;           // u16: ObjectKind
constexpr size_t kDataFormat = 12;     // u16: low 12 bits format (0 none, 1 text, 2 bitmap, 3 metafile);
                                       // 0x1000 checked state without a window; custom control: class index
constexpr size_t kEventMask = 14;      // u16: event bits that fire for the object
constexpr size_t kEventMaskHigh = 16;  // u16: high half of the script's property 5
constexpr size_t kFlags = 18;          // u16: object flags (below)
constexpr size_t kFlagsHigh = 20;      // u16: high half of the script's property 6
constexpr size_t kLeft = 22;           // 4 x i16: rectangle in form coordinates
constexpr size_t kTop = 24;
constexpr size_t kRight = 26;
constexpr size_t kBottom = 28;
constexpr size_t kHotKeyModifier = 30; // u16: virtual key of the modifier (17 Ctrl), 0 none
constexpr size_t kHotKeyKey = 32;      // u16: upper-case key character, 0 none
constexpr size_t kReserved34 = 34;     // i16: -1
constexpr size_t kReserved36 = 36;     // 2 x u16, zero
constexpr size_t kPanelLink = 40;      // u32: Pid of the bound panel
constexpr size_t kName = 44;           // u32: far-heap address of the name (at most 70 characters), or 0
constexpr size_t kProps = 48;          // u16: handle of the ControlStruct
constexpr size_t kAction = 50;         // u16: handle of the 255-byte ActionBlock
constexpr size_t kData = 52;           // u16: handle of the ObjectData; member list of a group
constexpr size_t kWindow = 54;         // u16: child window of a windowed kind, 0 when none
constexpr size_t kPalette = 56;        // u16: palette of a bitmap; a table's line index
constexpr size_t kPropsOffset = 58;    // u32: file position of the property block
constexpr size_t kPropsSize = 62;      // u32
constexpr size_t kDataOffset = 66;     // u32
constexpr size_t kDataSize = 70;       // u32
constexpr size_t kActionOffset = 74;   // u32
constexpr size_t kActionSize = 78;     // u32
}  // namespace slot

// Object flags (slot::kFlags).
constexpr WORD kObjectHidden = 1;
constexpr WORD kObjectHandCursor = 2;     // running form shows the host's cursor 91 over it
constexpr WORD kObjectDraggable = 4;
constexpr WORD kObjectCellEdit = 8;       // table cells editable in place
constexpr WORD kObjectTakesFocus = 16;    // table takes the focus
constexpr WORD kObjectInputDisabled = 32;
// In slot::kFlagsHigh: the field is read by another field's evaluation (set by the designer's
// field checking generator), so a change of it evaluates the form's fields again.
constexpr WORD kObjectReferenced = 1;

constexpr WORD kDataFormatMask = 0x0FFF;
constexpr WORD kDataChecked = 0x1000;

// ObjectKind: the number is also the string id of the kind's name and the designer's tool.
enum ObjectKind : WORD {
  kKindSelection = 50,
  kKindRectangle = 51,
  kKindRoundRectangle = 52,
  kKindEllipse = 53,
  kKindLine = 54,
  kKindEditBox = 55,
  kKindTable = 56,
  kKindPicture = 57,
  kKindGroupSelect = 58,
  kKindMenuItem = 500,
  kKindInputBox = 550,
  kKindButton = 551,
  kKindListBox = 555,
  kKindComboBox = 556,
  kKindScrollBar = 557,
  kKindDataField = 558,
  kKindPanel = 559,
  kKindSpreadsheet = 560,
  kKindOptionList = 570,
  kKindGroup = 580,
  kKindCustomControl = 599,
};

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

// ActionBlock: 255 bytes, keyword (13), first argument (121), second argument (121), each
// NUL-terminated.
namespace action {
constexpr size_t kSize = 255;
constexpr size_t kKeyword = 0;
constexpr size_t kKeywordWidth = 13;
constexpr size_t kFirst = 13;
constexpr size_t kSecond = 134;
constexpr size_t kArgumentWidth = 121;
}  // namespace action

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
  ~FormView();
  FormView(const FormView&) = delete;
  FormView& operator=(const FormView&) = delete;

  bool valid() const { return p_ != nullptr; }
  HGLOBAL handle() const { return handle_; }

  WORD count() const { return u16(header::kCount); }
  WORD capacity() const { return u16(header::kCapacity); }
  WORD lastId() const { return u16(header::kLastId); }
  // The slot at index (0 <= index < capacity; the caller checks against count()).
  ObjectSlot object(int index) const { return ObjectSlot(p_ + kFormHeaderSize + index * kObjectRecordSize); }
  bool inUse(int index) const { return index >= 0 && index < count(); }

 private:
  HGLOBAL handle_;
};

// The size in bytes of a record with `capacity` slots.
constexpr DWORD formRecordBytes(DWORD capacity) { return kFormHeaderSize + capacity * kObjectRecordSize; }

// The FormRecord of a form window (window word 0), 0 for none.
HGLOBAL formOfWindow(HWND formWindow);

// Removes slot `index` from the table: later slots move down one, count decreases (the last id
// stays). The slot's bytes are copied to `removed` (82 bytes) first, so that the caller can free
// what it owned. Nothing happens for an index outside the table (false).
bool removeSlot(HGLOBAL record, int index, uint8_t* removed);

// Frees what a removed slot owned: data by its format (kinds 57 and 551 through FREEOBJECTDATA),
// window, palette, property block (a data field's texts first), action block and name. `formWindow`
// may be 0 (a record that has no window).
void freeSlotContents(HWND formWindow, const uint8_t* removed);

}  // namespace plt

// Index of the object with `id` in the record, -1 when none.
int16_t OBJECTINDEXFROMID(HGLOBAL record, WORD id);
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
// An object id travels where a name is expected as a tagged value: all bits above the low 16 set,
// which no address of this process has (user space never reaches the top of the address space),
// so an id can never be taken for a name and a name never for an id. A null pointer is no id.
constexpr uintptr_t kObjectIdTag = ~uintptr_t{0xFFFF};
inline LPCSTR objectIdPointer(WORD id) { return reinterpret_cast<LPCSTR>(kObjectIdTag | id); }
inline bool isObjectIdPointer(LPCSTR p) { return (reinterpret_cast<uintptr_t>(p) & kObjectIdTag) == kObjectIdTag; }
inline WORD objectIdOf(LPCSTR p) { return static_cast<WORD>(reinterpret_cast<uintptr_t>(p) & 0xFFFF); }
}  // namespace plt
