// Upgrades of older form file contents to version 7 (see form_upgrade.h).
#include "model/form_upgrade.h"

#include <cstring>

#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {
namespace {

namespace legacy {
constexpr size_t kName = 0;
constexpr size_t kNameWidth = 16;
constexpr size_t kId = 16;
constexpr size_t kKind = 18;
constexpr size_t kDataFormat = 20;
constexpr size_t kHotKey = 24;
constexpr size_t kEventMask = 26;
constexpr size_t kRect = 28;
constexpr size_t kFlags = 39;
// Six 32-bit values start here and end the record exactly: 48 + 6 * 4 = 72,
// kLegacyObjectRecordSize.
constexpr size_t kFilePositions = 48;
}  // namespace legacy

// Window styles of files before version 6, from the old word at byte 43.
constexpr DWORD kDialogFrameStyle = 0x80400000;
constexpr DWORD kCaptionStyle = 0x80C80000;
constexpr DWORD kSizingStyle = 0x80CC0000;
constexpr DWORD kClipChildren = 0x02000000;
constexpr DWORD kHScrollStyle = 0x00100000;
constexpr DWORD kVScrollStyle = 0x00200000;

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr WORD kCtrlKey = 17;

// Input box fields of versions 0 and 1, moved to their places from version 2 on.
constexpr size_t kOldDecimals = 97;
constexpr size_t kOldInputFlags = 101;

// Bit 2 wins over bit 1, and with neither set the window gets the sizing style. Bit 4 works in
// reverse: kClipChildren is added when it is clear. For example, 11 (8 + 2 + 1) gives 0x80400000 |
// 0x02000000 | 0x00100000 = 0x82500000.
DWORD oldWindowStyle(WORD old) {
  DWORD style = (old & 2) != 0 ? kDialogFrameStyle : (old & 1) != 0 ? kCaptionStyle : kSizingStyle;
  if ((old & 4) == 0) style |= kClipChildren;
  if ((old & 8) != 0) style |= kHScrollStyle;
  if ((old & 16) != 0) style |= kVScrollStyle;
  return style;
}

// The system font's description with its height in twips and width 0, at `p`.
void writeSystemFont(uint8_t* p) {
  LOGFONT font{};
  GetObject(GetStockObject(SYSTEM_FONT), sizeof font, &font);
  TWIPSFROMDEVICEFONTHEIGHT(&font, task().screen.dpiY);
  // Width 0 lets the font mapper choose a width that suits the height, instead of holding on to
  // the device width that GetObject reported.
  font.lfWidth = 0;
  writeLogFont(p, font);
}

// The fill colour, text colour and font of a style record set to the old defaults.
void oldControlStyle(uint8_t* style) {
  putU32(style, style::kFillColor, kWhite);
  putU32(style, style::kTextColor, 0);
  writeSystemFont(style + style::kFont);
}

// Smallest block the version 7 code may index for `kind`. Kinds not listed give 0, which no block
// size is below, so upgradePropertyBlock never grows them.
DWORD minimumPropsSize(WORD kind) {
  switch (kind) {
    case kKindEditBox:
    case kKindButton:
    case kKindListBox:
    case kKindComboBox:
    case kKindScrollBar:
    case kKindSpreadsheet:
    case kKindOptionList:
      return control::kSize;
    case kKindInputBox:
      return input_box::kSize;
    case kKindTable:
      return table::kSize;
    case kKindDataField:
      return data_field::kSize;
    case kKindCustomControl:
      return custom_control::kSize;
    case kKindRectangle:
    case kKindRoundRectangle:
    case kKindEllipse:
    case kKindLine:
    case kKindPicture:
      return style::kSize;
    default:
      return 0;
  }
}

// Version 0 first gets its defaults written at the old offsets, so the moves below serve both
// versions. A version 0 maximum length of 0 thus arrives as 255, while version 1 values are
// carried over unchanged, 0 included.
void upgradeInputBox(uint8_t* p, WORD version) {
  if (version == 0) {
    oldControlStyle(p);
    putU32(p, kOldInputFlags, 0);
    if (getU16(p, input_box::kOldMaxLength) == 0) putU16(p, input_box::kOldMaxLength, 255);
    putU16(p, kOldDecimals, 0);
  }
  putU32(p, input_box::kInputFlags, getU32(p, kOldInputFlags));
  putU16(p, input_box::kMaxLength, getU16(p, input_box::kOldMaxLength));
  putU16(p, input_box::kDecimals, getU16(p, kOldDecimals));
}

// A data field of versions 0 to 6: the caption style serves as the value style with the system
// font; placement, type and options take their defaults; no text of the old block is kept.
void upgradeDataField(uint8_t* p) {
  std::memcpy(p + data_field::kValueStyle, p + data_field::kCaptionStyle, style::kSize);
  // Must follow the copy above, which brings the caption's font along with its colours; only the
  // font is replaced.
  writeSystemFont(p + data_field::kValueStyle + style::kFont);
  putU16(p, data_field::kPlacement, 16);
  putU16(p, data_field::kValueType, kFieldText);
  putU32(p, data_field::kOptionFlags, 128);
  putU16(p, data_field::kMaxLength, 255);
  putU16(p, data_field::kCheckWord, 0);
  std::memset(p + data_field::kValue, 0, 8);
  // The shown text takes two double words, hence the extra + 4 entry. In the last three fields 0
  // means no text, as it does after takeDataFieldTexts.
  for (size_t field : {data_field::kShownText, data_field::kShownText + 4, data_field::kCheckArgument,
                       data_field::kSecondText, data_field::kHelpText}) {
    putU32(p, field, 0);
  }
}

}  // namespace

// The steps build on each other: a version 0 header passes through all of them, a version 6 header
// only gets the new version number. They test the `version` argument, not the header's own field.
void upgradeFormHeader(uint8_t* h, WORD version, bool keepSelection) {
  if (version == 0) {
    putU32(h, header::kBackColor, kSystemColor);
    putU32(h, header::kMaskOffset, 0);
    putU32(h, header::kMaskSize, 0);
    putU16(h, header::kMaskHandle, 0);
    putU16(h, header::kMarker, kFormMarker);
  }
  if (version <= 1) {
    putU32(h, header::kChecksOffset, 0);
    putU32(h, header::kChecksSize, 0);
    putU16(h, header::kChecksHandle, 0);
  }
  if (version < kFirstCurrentSlotVersion) {
    // Before version 6 the window word lies where the saved selection is kept later, so it has to
    // be read before that field is cleared.
    WORD old = getU16(h, header::kSavedSelection);
    putU32(h, header::kStyle, oldWindowStyle(old));
    if (!keepSelection) putU16(h, header::kSavedSelection, 0);
    for (size_t field : {header::kReserved146, header::kSaveCount, header::kNamesOffset, header::kNamesSize,
                         header::kIconOffset, header::kIconSize}) {
      putU32(h, field, 0);
    }
    putU16(h, header::kIconHandle, 0);
    std::memset(h + header::kReserved176, 0, 8);
  }
  // From here on the header no longer tells which version was read; a caller that goes on to
  // upgradePropertyBlock must have kept the old number.
  putU16(h, header::kVersion, kFormVersion);
}

std::string convertLegacySlot(const uint8_t* old, uint8_t* s) {
  putU16(s, slot::kId, getU16(old, legacy::kId));
  putU16(s, slot::kKind, getU16(old, legacy::kKind));
  putU16(s, slot::kDataFormat, getU16(old, legacy::kDataFormat));
  putU16(s, slot::kEventMask, getU16(old, legacy::kEventMask));
  // The old flags are a single byte, widened here to the slot's 16 bits.
  putU16(s, slot::kFlags, old[legacy::kFlags]);
  for (size_t i = 0; i < 4; ++i) putU16(s, slot::kLeft + 2 * i, getU16(old, legacy::kRect + 2 * i));
  BYTE hotKey = old[legacy::kHotKey];
  // Without a hot key both hot-key fields keep the zeros of the caller's zero fill.
  if (hotKey != 0) {
    putU16(s, slot::kHotKeyModifier, kCtrlKey);
    // AnsiUpper wants a NUL-terminated string, so the character gets a terminator: 'a' (97) is
    // stored as 'A' (65). The BYTE cast below keeps characters from 128 up from being
    // sign-extended.
    char key[2] = {static_cast<char>(hotKey), '\0'};
    AnsiUpper(key);
    putU16(s, slot::kHotKeyKey, static_cast<BYTE>(key[0]));
  }
  putI16(s, slot::kReserved34, -1);
  for (size_t i = 0; i < 6; ++i) putU32(s, slot::kPropsOffset + 4 * i, getU32(old, legacy::kFilePositions + 4 * i));
  // A name that fills all 16 bytes has no NUL, so the length is bounded by the field's width.
  return std::string(reinterpret_cast<const char*>(old + legacy::kName),
                     strnlen(reinterpret_cast<const char*>(old + legacy::kName), legacy::kNameWidth));
}

HGLOBAL upgradePropertyBlock(HGLOBAL block, WORD kind, WORD version) {
  DWORD minimum = minimumPropsSize(kind);
  // Growing comes before locking because the block may move. The added bytes are zero, so fields
  // that a shorter old block lacked read as 0 in the steps below.
  if (GlobalSize(block) < minimum) {
    HGLOBAL grown = GlobalReAlloc(block, minimum, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown == 0) {
      // A failed GlobalReAlloc leaves the old block allocated. It is freed here, so on a 0 result
      // the caller must not use or free its handle again.
      GlobalFree(block);
      return 0;
    }
    block = grown;
  }
  platform::LockedBlock<> locked(block);
  uint8_t* p = locked.get();
  if (p == nullptr) return block;
  switch (kind) {
    case kKindInputBox:
      if (version <= 1) upgradeInputBox(p, version);
      break;
    case kKindTable:
      if (version <= 2) putU32(p, style::kFillColor, kWhite);
      break;
    case kKindEditBox:
    case kKindButton:
    case kKindListBox:
    case kKindComboBox:
      // Scroll bars, spreadsheets and option lists share the size of these controls but are only
      // grown, not restyled.
      if (version <= 4) oldControlStyle(p);
      break;
    case kKindDataField:
      if (version < kFormVersion) upgradeDataField(p);
      break;
    default:
      break;
  }
  return block;
}

HGLOBAL takeDataFieldTexts(HGLOBAL block) {
  DWORD size = GlobalSize(block);
  platform::LockedBlock<> locked(block);
  uint8_t* p = locked.get();
  if (p == nullptr || size < data_field::kSize) return block;
  // Read position shared by the nextText calls; each call moves it on, so their order must be the
  // order of the texts in the file.
  DWORD at = data_field::kSize;
  // The next NUL-terminated text of the block (cut at the block's end) as a far-heap copy; an
  // empty text gives null.
  auto nextText = [&]() -> DWORD {
    if (at >= size) return 0;
    const char* text = reinterpret_cast<const char*>(p + at);
    size_t length = strnlen(text, size - at);
    std::string copy(text, length);
    // Steps over the NUL too. Take a 250-byte text-type block ending in "AB", NUL, NUL, "Help":
    // the value text is "AB" (next 245), the checking argument is null (246), the second text is
    // "Help" cut at the end (251), and the help text is null since 251 >= 250.
    at += static_cast<DWORD>(length) + 1;
    return copy.empty() ? 0 : _OPTILSTRCPY(0, copy.c_str());
  };
  WORD type = getU16(p, data_field::kValueType);
  // Other types keep their eight value bytes as read and have no value text, so their first text
  // is the checking argument.
  if (type == kFieldText || type == kFieldMasked) {
    // The pointer fills only four of the eight value bytes; this clears the rest.
    std::memset(p + data_field::kValue, 0, 8);
    putU32(p, data_field::kValue, nextText());
  }
  putU32(p, data_field::kShownText, 0);
  putU32(p, data_field::kShownText + 4, 0);
  for (size_t field : {data_field::kCheckArgument, data_field::kSecondText, data_field::kHelpText}) {
    putU32(p, field, 0);
  }
  for (size_t field : {data_field::kCheckArgument, data_field::kSecondText, data_field::kHelpText}) {
    putU32(p, field, nextText());
  }
  // `p` must not be used after this: the block is unlocked so that it can be resized and moved.
  locked.unlock();
  HGLOBAL cut = GlobalReAlloc(block, data_field::kSize, GMEM_MOVEABLE);
  // If the cut fails, the old block is still valid and is returned at its full size, with its
  // fields already set.
  return cut != 0 ? cut : block;
}

}  // namespace plt
