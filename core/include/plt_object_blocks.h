// The property blocks of a form's objects, as callers of the form entries read and fill them:
// the 88-byte `StyleRecord` at the head of every block, the common `ControlStruct` of the windowed
// kinds, `InputBoxProps` with its input flags, the `DataFieldRecord`, `TableProps` and
// `CustomControlProps`. An object's block is the handle in its slot (slot::kProps,
// plt_form_records.h); the same rules hold: little-endian fields reached by offset, and a block
// stored into an object belongs to the record.
//
//   kind                                   block                      size
//   55, 551, 555, 556, 557, 560, 570       common ControlStruct        105
//   550 input box                          InputBoxProps               406
//   56 table                               TableProps                  722 (grows with columns)
//   558 data field                         DataFieldRecord             242 (+ far-heap texts)
//   599 custom control                     CustomControlProps          393
//   51-54, 57 drawn shapes and pictures    StyleRecord alone           88
//   58, 500, 559, 580                      no block
#pragma once

#include <cstddef>

#include "wintypes.h"

namespace plt {

// StyleRecord, 88 bytes.
namespace style {
constexpr size_t kSize = 88;
constexpr size_t kFrameStyle = 0;       // u32: border and frame bits of a drawn object; 0 for controls
constexpr size_t kFont = 4;             // 50 bytes: LOGFONT, height in twips
constexpr size_t kBackMode = 54;        // i16: 1 transparent, 2 opaque
constexpr size_t kTextBackColor = 56;   // u32
constexpr size_t kTextColor = 60;       // u32; 0xFF000000 the system window-text colour
constexpr size_t kAlignment = 64;       // u16: text drawing flags
constexpr size_t kPenStyle = 66;        // i16: 0 solid, 5 none
constexpr size_t kPenWidth = 68;        // i16, pixels
constexpr size_t kPenWidthY = 70;       // i16: second word of the pen's width point, 0
constexpr size_t kPenColor = 72;        // u32
constexpr size_t kReserved76 = 76;      // u16
constexpr size_t kPatternBackColor = 78;  // u32: second colour of a patterned fill
constexpr size_t kFillColor = 82;       // u32; 0xFF000000 the system colours
constexpr size_t kFillPattern = 86;     // u16: ')' no fill, '*' solid, 'A'-'H' pattern bitmaps
}  // namespace style

constexpr size_t kLogFontSize = 50;

// The common ControlStruct after its StyleRecord (105 bytes in all).
namespace control {
constexpr size_t kSize = 105;
constexpr size_t kOptionByte = 90;     // u8: button type (0 push, 1 check, 2 radio, 3 radio no auto, 4 owner-drawn)
constexpr size_t kBorder = 91;         // u16
constexpr size_t kVScroll = 93;        // u16
constexpr size_t kHScroll = 95;        // u32 (low word)
constexpr size_t kSort = 99;           // u16
constexpr size_t kWindowStyle = 101;   // u32: style handed to CreateWindow
}  // namespace control

// InputBoxProps (406 bytes), the input box's block.
namespace input_box {
constexpr size_t kSize = 406;
constexpr size_t kOldMaxLength = 99;   // u16: 255
constexpr size_t kInputFlags = 105;    // u32: InputFlags
constexpr size_t kMaxLength = 109;     // u16: 1-255 (0 reads as 255)
constexpr size_t kDecimals = 111;      // u16
constexpr size_t kTemplate = 113;      // 31 bytes: template text
constexpr size_t kTemplateWidth = 31;
constexpr size_t kCheckMode = 144;     // u16
constexpr size_t kCheckArgument = 146; // 131 bytes
constexpr size_t kHelpText = 277;      // 129 bytes
}  // namespace input_box

// InputFlags: one input type bit or none, and the option bits.
enum : DWORD {
  kInputAny = 0,
  kInputAlphabetic = 0x01,
  kInputAlphanumeric = 0x02,
  kInputDecimal = 0x04,
  kInputFormatted = 0x08,
  kInputDate = 0x10,
  kInputLogic = 0x20,
  kInputPassword = 0x40,
  kInputTemplate = 0x80,
  kInputTypeBits = 0xFF,
  kInputUpperCase = 0x100,
  kInputLowerCase = 0x200,
  kInputDisabled = 0x400,
  kInputChecked = 0x1000,
};

// DataFieldRecord (242 bytes); the texts are far-heap addresses owned by the record.
namespace data_field {
constexpr size_t kSize = 242;
constexpr size_t kCaptionStyle = 0;    // StyleRecord
constexpr size_t kValueStyle = 88;     // StyleRecord
constexpr size_t kPlacement = 176;     // u16: 16 bottom, 32 top, 64 caption left, 128 value left, 4096 centred
constexpr size_t kValueType = 178;     // u16: 0 text, 1 long, 2 double, 3 masked text, 4 date, 5 time
constexpr size_t kOptionFlags = 180;   // u32
constexpr size_t kMaxLength = 184;     // u16
constexpr size_t kFormat1 = 186;       // u16
constexpr size_t kFormat2 = 188;       // u16
constexpr size_t kFormat3 = 190;       // u16
constexpr size_t kFormatTail = 194;    // u16: last word of the date and time format records
constexpr size_t kValue = 202;         // 8 bytes: far text, long, double, DMY or HMS
constexpr size_t kShownText = 210;     // u32 far text
constexpr size_t kCheckArgument = 218; // u32 far text
constexpr size_t kSecondText = 222;    // u32 far text
constexpr size_t kCheckWord = 226;     // u16
constexpr size_t kHelpText = 228;      // u32 far text
}  // namespace data_field

// Value types of a data field.
enum FieldValueType : WORD {
  kFieldText = 0,
  kFieldLong = 1,
  kFieldDouble = 2,
  kFieldMasked = 3,
  kFieldDate = 4,
  kFieldTime = 5,
};

// TableProps (722 bytes when new): the table's appearance and state, then its column descriptors.
namespace table {
constexpr size_t kSize = 722;
constexpr size_t kVerticalBar = 93;    // u16: non-zero, free vertical movement
constexpr size_t kHorizontalBar = 95;  // u16: non-zero, free horizontal movement
constexpr size_t kTextColor = 105;     // u16: palette index of titles and row numbers
constexpr size_t kDefaultWidth = 307;  // u16: pixels of added columns (80)
constexpr size_t kRowHeight = 309;     // u16: points (13)
constexpr size_t kFirstRow = 311;      // u16: first visible row
constexpr size_t kFirstColumn = 313;   // u16: first visible column
constexpr size_t kLastRow = 315;       // u16: last row the latest painting reached
constexpr size_t kLastColumn = 317;    // u16: last column the latest painting reached
constexpr size_t kCurrentRow = 319;    // u16: 0 with a current column: the whole column
constexpr size_t kCurrentColumn = 321; // u16
constexpr size_t kRows = 323;          // u16: 0 to 32000
constexpr size_t kColumns = 325;       // u16: 0 to 255
constexpr size_t kShowTitles = 327;    // u16
constexpr size_t kShowNumbers = 329;   // u16
constexpr size_t kBothBars = 331;      // u16
constexpr size_t kWindowFlags = 333;   // u16: 2 the window has a caption
constexpr size_t kGridLines = 335;     // u16
constexpr size_t kColumnArray = 337;   // 35-byte TableColumn entries, entry 0 for the row numbers
constexpr size_t kColumnSize = 35;
constexpr size_t kColumnWidth = 0;     // u16 pixels
constexpr size_t kColumnTitle = 2;     // 32 bytes, NUL-terminated
constexpr size_t kColumnTitleWidth = 32;
constexpr size_t kColumnColor = 34;    // u8 palette index
constexpr size_t kGrowth = 350;        // ten descriptors
constexpr int kMaxRows = 32000;
constexpr int kMaxColumns = 255;
}  // namespace table

// CustomControlProps (393 bytes).
namespace custom_control {
constexpr size_t kSize = 393;
constexpr size_t kClassName = 105;     // 32 bytes, NUL-terminated
constexpr size_t kClassNameWidth = 32;
constexpr size_t kControlData = 137;   // 256 bytes
}  // namespace custom_control

}  // namespace plt
