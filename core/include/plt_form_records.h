// The records of a form in memory, as callers of the form entries (PLINITPLTSTRUCT,
// PLADDPLTOBJECT, PLREADPLT, PLSAVEPLT) read and fill them: the `FormRecord` with its 184-byte
// `FormHeader` and 82-byte `ObjectRecord` slots, the object kinds, flags and event bits, the
// `ActionBlock` and the `ObjectDescription` that PLADDPLTOBJECT takes. The property blocks whose
// handle an object holds are in plt_object_blocks.h.
//
// A record is one moveable, shareable global block: the header, then `capacity` slots of which the
// first `count` are in use, in table order. Every field is little-endian and is reached through the
// byte offsets below (model/le_bytes.h has the helpers), never through a struct laid over the bytes.
// Handles inside a record (the header's blocks and each object's) belong to the record: a block
// stored into a record is freed with it (PLRELEASEPLTSTRUCT), so the caller stores a block of its
// own and keeps no other use of it. Texts at far addresses (object names, a data field's texts)
// live in the far heap of the task that stored them; FarToPointer reads them. Every form window
// (a running form, the design surface) keeps its record's handle in window word 0.
#pragma once

#include <cstddef>

#include "wintypes.h"

namespace plt {

constexpr size_t kFormHeaderSize = 184;
constexpr size_t kObjectRecordSize = 82;
constexpr COLORREF kSystemColor = 0xFF000000;  // "use the system's colour"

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

// ObjectDescription, 96 bytes: "OBJECT" and its NUL at 0; u16 at 7 (1); u16 block size at 9 (96);
// name at 11 (NUL-terminated, at most 70 characters); u16 kind at 82; u16 at 84 (0); i16 left at
// 86, top at 88, width at 90, height at 92; u16 flags at 94 (bit 0 hidden).
namespace description {
constexpr size_t kSize = 96;
constexpr size_t kSignature = 0;
constexpr size_t kVersion = 7;
constexpr size_t kBlockSize = 9;
constexpr size_t kName = 11;
constexpr size_t kKind = 82;
constexpr size_t kLeft = 86;
constexpr size_t kTop = 88;
constexpr size_t kWidth = 90;
constexpr size_t kHeight = 92;
constexpr size_t kFlags = 94;
}  // namespace description

// Form events (the object "Main") and object events.
enum : WORD {
  kEventClick = 1,
  kEventDoubleClick = 2,
  kEventGotFocus = 4,
  kEventLostFocus = 8,
  kEventChanged = 16,
  kEventDragged = 32,
  kEventEnter = 128,
  kEventTab = 129,
  kEventBackTab = 130,
  kFormLoad = 1,
  kFormClose = 2,
  kFormActivate = 4,
  kFormDeactivate = 8,
  kFormUnload = 16,
  kFormMouseDown = 17,
  kFormMouseDouble = 18,
  kFormMouseUp = 19,
  kFormRightDown = 20,
  kFormRightUp = 21,
  kFormMenuClosed = 22,
  kFormSized = 64,
  kFormMoved = 70,
  kFormPainted = 1024,
  kFormUserMessage = 0x4000,
};

}  // namespace plt

// The formats of an object's data (the low 12 bits of slot::kDataFormat): with format 1 the data
// handle is a moveable, shareable, zero-filled block (GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE)
// holding a NUL-terminated text; 2 a device bitmap (its palette in slot::kPalette); 3 an 8-byte
// METAFILEPICT block.
enum ObjectDataFormat : WORD { kDataNone = 0, kDataText = 1, kDataBitmap = 2, kDataMetafile = 3 };
