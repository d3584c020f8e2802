// Object property blocks and their builders (see property_blocks.h).
#include "model/property_blocks.h"

#include <cfloat>
#include <cstring>

#include "kernel/locked_block.h"
#include "model/custom_classes.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/running_form_hooks.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {

namespace {

// The 105-byte blocks of the standard windowed kinds.
struct CommonBlockDefaults {
  // The key that _CREATECONTROLSTRUCT searches for; a kind without a row here goes on to its
  // switch.
  WORD kind;
  DWORD windowStyle;
  WORD border;
  WORD vScroll;
  WORD hScroll;
  WORD sort;
};
constexpr CommonBlockDefaults kCommonDefaults[] = {
    {kKindEditBox, 0x40B100C4, 1, 1, 1, 0},  {kKindButton, 0x40010000, 0, 0, 0, 0},
    {kKindListBox, 0x40A10183, 0, 0, 0, 1},  {kKindComboBox, 0x40210003, 1, 1, 0, 0},
    {kKindScrollBar, 0x40010000, 0, 0, 0, 0}, {kKindOptionList, 0x40810000, 0, 0, 0, 0},
};

// Stores a new block in the object's slot; false when the index is not in use.
bool storeProps(HGLOBAL record, int index, HGLOBAL block) {
  FormView form(record);
  if (!form.valid() || !form.inUse(index)) return false;
  // The slot is overwritten without freeing the handle it held, so a caller that replaces a block
  // must fetch the old one first, as COPYCONTROLSTRUCT does.
  form.object(index).setU16(slot::kProps, block);
  return true;
}

// Allocates a block of `size`, lets `fill` write its bytes and stores it in the object's slot.
// Returns false when memory is short or the index is not in use (nothing is kept).
template <typename Fill>
bool buildProps(HGLOBAL record, int index, DWORD size, Fill fill) {
  HGLOBAL block = allocBlock(size);
  if (block == 0) return false;
  // The temporary lock lasts for the whole call of fill and ends before the handle is stored or
  // freed.
  fill(platform::LockedBlock<>(block).get());
  if (!storeProps(record, index, block)) {
    GlobalFree(block);
    return false;
  }
  return true;
}

WORD dataFormatAt(HGLOBAL record, int index) {
  FormView form(record);
  // The type word doubles as the class index of a custom control, which is how
  // _CREATECONTROLSTRUCT uses it.
  return form.valid() && form.inUse(index) ? form.object(index).dataFormat() : 0;
}

HGLOBAL propsAt(HGLOBAL record, int index) {
  FormView form(record);
  return form.valid() && form.inUse(index) ? form.object(index).props() : 0;
}

}  // namespace

// Five 16-bit words at 0 to 8, eight single bytes at 10 to 17 and the face name from 18 make up
// the image: 18 + 32 = 50 bytes. writeLogFont must keep the same offsets.
void readLogFont(const uint8_t* p, LOGFONT* font) {
  font->lfHeight = getI16(p, 0);
  font->lfWidth = getI16(p, 2);
  font->lfEscapement = getI16(p, 4);
  font->lfOrientation = getI16(p, 6);
  font->lfWeight = getI16(p, 8);
  font->lfItalic = p[10];
  font->lfUnderline = p[11];
  font->lfStrikeOut = p[12];
  font->lfCharSet = p[13];
  font->lfOutPrecision = p[14];
  font->lfClipPrecision = p[15];
  font->lfQuality = p[16];
  font->lfPitchAndFamily = p[17];
  std::memcpy(font->lfFaceName, p + 18, LF_FACESIZE);
  // The image may fill the whole name field without a terminator, so the last character is given
  // up to end the string.
  font->lfFaceName[LF_FACESIZE - 1] = '\0';
}

void writeLogFont(uint8_t* p, const LOGFONT& font) {
  putI16(p, 0, font.lfHeight);
  putI16(p, 2, font.lfWidth);
  putI16(p, 4, font.lfEscapement);
  putI16(p, 6, font.lfOrientation);
  putI16(p, 8, font.lfWeight);
  p[10] = font.lfItalic;
  p[11] = font.lfUnderline;
  p[12] = font.lfStrikeOut;
  p[13] = font.lfCharSet;
  p[14] = font.lfOutPrecision;
  p[15] = font.lfClipPrecision;
  p[16] = font.lfQuality;
  p[17] = font.lfPitchAndFamily;
  putFixedText(p, 18, LF_FACESIZE, font.lfFaceName);
}

bool isCommandButtonBlock(HGLOBAL props) {
  platform::LockedBlock<const uint8_t> p(props);
  // A missing block, or one that ends before the option byte, reads as type 0 and so counts as a
  // command button.
  BYTE type = p && GlobalSize(props) > control::kOptionByte ? p[control::kOptionByte] : 0;
  return type == 0 || type == 4;
}

// The builders rely on the zero fill: they write only some of the fields and leave the rest at 0.
HGLOBAL allocBlock(DWORD size) { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size); }

HGLOBAL copyBlock(HGLOBAL source, DWORD minimum) {
  DWORD size = GlobalSize(source);
  if (size == 0) return 0;
  // With a minimum of 105, a source of 60 bytes gets a block of 105 whose last 45 bytes stay zero;
  // a source of 200 keeps its 200.
  HGLOBAL copy = allocBlock(size > minimum ? size : minimum);
  if (copy == 0) return 0;
  std::memcpy(platform::LockedBlock<>(copy).get(), platform::LockedBlock<const uint8_t>(source).get(), size);
  return copy;
}

namespace {

// The far-heap text fields of a data field record (the value's text only for types 0 and 3).
template <typename Each>
void forEachFieldText(uint8_t* p, Each each) {
  WORD type = getU16(p, data_field::kValueType);
  // Only for these two types does the value field hold a far-heap address. For the others the same
  // bytes are a number, which must never reach FARFREE or FARTEXT.
  if (type == kFieldText || type == kFieldMasked) each(data_field::kValue);
  for (size_t field : {data_field::kShownText, data_field::kCheckArgument, data_field::kSecondText,
                       data_field::kHelpText}) {
    each(field);
  }
}

template <typename Each>
void withFieldTexts(HGLOBAL record, Each each) {
  // A null handle has size 0 and is turned away here too, so every field offset used below lies
  // inside the block.
  if (GlobalSize(record) < data_field::kSize) return;
  platform::LockedBlock<> locked(record);
  uint8_t* p = locked.get();
  if (p == nullptr) return;
  forEachFieldText(p, [&](size_t field) { each(p, field); });
}

}  // namespace

void freeDataFieldTexts(HGLOBAL record) {
  withFieldTexts(record, [](uint8_t* p, size_t field) {
    FARFREE(getU32(p, field));
    // With the address cleared, a second call passes 0 to FARFREE instead of a text that is
    // already gone.
    putU32(p, field, 0);
  });
}

void duplicateDataFieldTexts(HGLOBAL record) {
  withFieldTexts(record, [](uint8_t* p, size_t field) {
    DWORD source = getU32(p, field);
    // The old address is replaced without being freed, because after the byte copy it still
    // belongs to the record it was copied from.
    putU32(p, field, source != 0 ? _OPTILSTRCPY(0, FARTEXT(source)) : 0);
  });
}

void setEmptyFieldValue(HGLOBAL record) {
  if (GlobalSize(record) < data_field::kSize) return;
  platform::LockedBlock<> locked(record);
  uint8_t* p = locked.get();
  if (p == nullptr) return;
  WORD type = getU16(p, data_field::kValueType);
  // The text has to go before the memset below wipes out its address.
  if (type == kFieldText || type == kFieldMasked) FARFREE(getU32(p, data_field::kValue));
  // Eight bytes cover the widest value, the double. Zero is already the empty value for the types
  // not named below, and a null text for the text types.
  std::memset(p + data_field::kValue, 0, 8);
  if (type == kFieldLong) {
    putU32(p, data_field::kValue, 0x7FFFFFFF);
  } else if (type == kFieldDouble) {
    double largest = DBL_MAX;
    uint64_t bits;
    std::memcpy(&bits, &largest, sizeof bits);
    // The low half goes first: DBL_MAX has the bits 0x7FEFFFFFFFFFFFFF, stored as 0xFFFFFFFF and
    // then 0x7FEFFFFF.
    putU32(p, data_field::kValue, static_cast<uint32_t>(bits));
    putU32(p, data_field::kValue + 4, static_cast<uint32_t>(bits >> 32));
  } else if (type == kFieldTime) {
    putU16(p, data_field::kValue, 24);
  }
  FARFREE(getU32(p, data_field::kShownText));
  putU32(p, data_field::kShownText, 0);
}

void changeFieldType(HGLOBAL record, WORD type) {
  if (GlobalSize(record) < data_field::kSize) return;
  {
    platform::LockedBlock<> p(record);
    if (!p) return;
    // The old type tells whether the value is an address, so it is read, and the text freed,
    // before the new type is written.
    WORD old = getU16(p.get(), data_field::kValueType);
    if (old == kFieldText || old == kFieldMasked) FARFREE(getU32(p.get(), data_field::kValue));
    // setEmptyFieldValue frees whatever the value field holds when the new type is a text type; it
    // must find 0 there, not the bytes of an old number.
    std::memset(p.get() + data_field::kValue, 0, 8);
    std::memset(p.get() + data_field::kFormat1, 0, 10);
    putU16(p.get(), data_field::kValueType, type);
  }
  setEmptyFieldValue(record);
}

}  // namespace plt

using namespace plt;

void plt::writeTableColumnTitle(uint8_t* column, int n) {
  // Counting from 0 makes the letters plain divisions: n = 28 gives k = 27, 27 / 26 = 1 for "A"
  // and 27 % 26 = 1 for "B", so "AB". Two letters last up to n = 702, "ZZ".
  int k = n - 1;
  char title[3] = {};
  if (k / 26 >= 1) {
    title[0] = static_cast<char>('A' + (k / 26 - 1));
    title[1] = static_cast<char>('A' + k % 26);
  } else {
    title[0] = static_cast<char>('A' + k % 26);
  }
  putFixedText(column, 2, 32, title);
}

WORD TABLEPROPSCREATE(HGLOBAL record, int index) {
  if (index < 0) return 0;
  return buildProps(record, index, table::kSize, [](uint8_t* p) {
    constexpr WORD kColumns = 10;
    putU16(p, 307, 80);  // default width
    putU16(p, 309, 13);  // row height in points
    for (size_t field : {311, 313, 315, 317}) putU16(p, field, 1);  // first and last row and column
    putU16(p, table::kRows, 10);
    putU16(p, table::kColumns, kColumns);
    for (size_t field : {327, 329, 331, 333, 335}) putU16(p, field, 1);  // titles, numbers, bars, flags, grid
    // This is the first word of descriptor 0, the place where the loop below puts 80 for columns 1
    // to 10.
    putU16(p, table::kColumnArray, 40);
    // Descriptor 0 is no titled column, so n serves both as the index into the array and as the
    // number for the title.
    for (int n = 1; n <= kColumns; ++n) {
      uint8_t* column = p + table::kColumnArray + n * table::kColumnSize;
      putU16(column, 0, 80);
      writeTableColumnTitle(column, n);
    }
  }) ? 1 : 0;
}

BOOL TABLEHASDATA(HGLOBAL tableProps) {
  if (tableProps == 0 || GlobalSize(tableProps) < table::kColumnArray) return FALSE;
  platform::LockedBlock<const uint8_t> p(tableProps);
  if (!p) return FALSE;
  // The counts are read as signed, so a stored 0xFFFF is -1 and the table has no data.
  return getI16(p.get(), table::kRows) > 0 && getI16(p.get(), table::kColumns) > 0;
}

WORD SPREADSHEETPROPSCREATE(HGLOBAL record, int index) {
  return buildProps(record, index, control::kSize,
                    [](uint8_t* p) { putU32(p, control::kWindowStyle, 0x40B10080); }) ? 1 : 0;
}

// Gives back the kind itself when it has no block to build, and 0 for the kinds it handles, except
// that a spreadsheet answers 1 once its block is stored. For the other kinds 0 does not tell
// whether a block was made.
PLT_API WORD _CREATECONTROLSTRUCT(HGLOBAL record, WORD kind, int16_t index) {
  PLT_ENTRY(0);
  for (const CommonBlockDefaults& d : kCommonDefaults) {
    if (d.kind != kind) continue;
    if (index >= 0) {
      buildProps(record, index, control::kSize, [&d](uint8_t* p) {
        putU16(p, control::kBorder, d.border);
        putU16(p, control::kVScroll, d.vScroll);
        putU32(p, control::kHScroll, d.hScroll);
        putU16(p, control::kSort, d.sort);
        putU32(p, control::kWindowStyle, d.windowStyle);
      });
    }
    return 0;
  }
  switch (kind) {
    case kKindInputBox:
      if (index >= 0) {
        buildProps(record, index, input_box::kSize, [](uint8_t* p) {
          putU16(p, control::kBorder, 1);
          putU16(p, input_box::kOldMaxLength, 255);
          putU16(p, input_box::kMaxLength, 255);
        });
      }
      return 0;
    case kKindCustomControl:
      if (index >= 0) {
        CustomClassInfo info;
        // The class is found through the object's data format, so that word must be set before
        // this call.
        bool known = customClassAt(static_cast<int16_t>(dataFormatAt(record, index)), &info);
        buildProps(record, index, custom_control::kSize, [&](uint8_t* p) {
          // A known class gets its default style with 0x40000000 added; an unknown one gets the
          // fixed style, and its class name stays empty.
          putU32(p, control::kWindowStyle, known ? info.defaultStyle | 0x40000000 : 0x40800000);
          if (known) putFixedText(p, custom_control::kClassName, custom_control::kClassNameWidth, info.name);
        });
      }
      return 0;
    case kKindTable:
      TABLEPROPSCREATE(record, index);
      return 0;
    case kKindSpreadsheet:
      return index >= 0 ? SPREADSHEETPROPSCREATE(record, index) : 0;
    default:
      return kind;
  }
}

void COPYCONTROLSTRUCT(HGLOBAL record, WORD kind, int source, int destination) {
  if (destination < 0) return;
  HGLOBAL from = propsAt(record, source);
  if (from == 0) return;
  // A table is copied at exactly its own size because its length depends on its columns; the other
  // kinds are padded up to their full layout.
  DWORD minimum = kind == kKindTable ? 0 : kind == kKindInputBox ? input_box::kSize : control::kSize;
  HGLOBAL copy = copyBlock(from, minimum);
  // The destination's own block (made when it was added) gives way to the copy.
  HGLOBAL old = propsAt(record, destination);
  // Once stored, the copy belongs to the object; if the index is not in use it has no owner and is
  // freed here.
  if (!storeProps(record, destination, copy)) {
    if (copy != 0) GlobalFree(copy);
    return;
  }
  // Freed only after the slot holds the copy, so the slot does not point to a freed block. Source
  // and destination may be the same object, since its bytes were copied beforehand.
  if (old != 0) GlobalFree(old);
}

void TWIPSFROMDEVICEFONTHEIGHT(LOGFONT* font, int dpiY) { font->lfHeight = twipsFromDevice(font->lfHeight, dpiY); }

WORD FREEFIELDVALUE(HWND formWindow, HGLOBAL record) {
  // The editor has to let go of the record while its texts still exist, so this comes before they
  // are freed. The hook is null until running forms register it.
  if (auto detach = runningFormHooks().detachFieldEditor; detach != nullptr && formWindow != 0) detach(formWindow, record);
  freeDataFieldTexts(record);
  return 1;
}
