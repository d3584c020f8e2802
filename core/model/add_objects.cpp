// Adding objects (see add_objects.h).
#include "model/add_objects.h"

#include <cstdio>
#include <cstring>

#include "kernel/locked_block.h"
#include "model/custom_classes.h"
#include "model/designer_link.h"
#include "model/far_heap.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/object_groups.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;

namespace {

// Adds entries to a form's object table and gives them their first settings. The public adders put
// their arguments into an AddRequest and pass it to addObject, which appends a slot, names it,
// marks it hidden on request and lets fillKind store the event mask and the style or property
// block. Growing the table can replace its handle, so the record travels as a pointer to the
// handle and a FormView is opened anew for separate steps. Reordering comes last, because it can
// change the index that the earlier steps rely on.
constexpr COLORREF kDrawnTextColor = 0x00800000;
constexpr COLORREF kGeneratorPenColor = 0x00808080;
constexpr COLORREF kGeneratorFillColor = 0x00C0C0C0;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr WORD kGeneratorPattern = 42;
constexpr WORD kDataFieldPattern = 41;
constexpr DWORD kDataFieldFrame = 0x0F010004;
constexpr WORD kControlAlignment = 32;

// The three adders.
enum class Adder { kRecord, kNamed, kDefaults };

// Values of a StyleRecord that the adders set.
struct StyleValues {
  DWORD frame = 0;
  LOGFONT font{};
  COLORREF textColor = 0;
  WORD alignment = 0;
  // From here on the initial values are the generators' look: generatorStyle leaves them alone,
  // while designerStyle overwrites them.
  WORD penWidth = 1;
  COLORREF penColor = kGeneratorPenColor;
  COLORREF fillColor = kGeneratorFillColor;
  WORD pattern = kGeneratorPattern;
};

// Needs style::kSize writable bytes at p. A data field calls it twice on one block, once for its
// caption and once for its value.
void writeStyle(uint8_t* p, const StyleValues& v) {
  putU32(p, style::kFrameStyle, v.frame);
  writeLogFont(p + style::kFont, v.font);
  putI16(p, style::kBackMode, 1);
  putU32(p, style::kTextBackColor, kWhite);
  putU32(p, style::kTextColor, v.textColor);
  putU16(p, style::kAlignment, v.alignment);
  // GDI pen style 0 is solid and 5 is the null pen. A width of 0 therefore means no outline, where
  // a solid pen of width 0 would still draw a one-pixel line.
  putI16(p, style::kPenStyle, v.penWidth != 0 ? 0 : 5);
  putI16(p, style::kPenWidth, static_cast<int16_t>(v.penWidth));
  putI16(p, style::kPenWidthY, 0);
  putU32(p, style::kPenColor, v.penColor);
  putU32(p, style::kPatternBackColor, kWhite);
  putU32(p, style::kFillColor, v.fillColor);
  putU16(p, style::kFillPattern, v.pattern);
}

// The generators' defaults.
StyleValues generatorStyle(COLORREF textColor, WORD alignment) {
  StyleValues v;
  DEFAULTOBJECTFONT(&v.font);
  v.textColor = textColor;
  v.alignment = alignment;
  return v;
}

// The designer's current choices.
StyleValues designerStyle() {
  const DesignerStyle& d = task().designer;
  StyleValues v;
  v.frame = DEFAULTBORDERSTYLE();
  NEWOBJECTFONT(&v.font);
  v.textColor = d.textColor;
  v.alignment = DEFAULTTEXTALIGN();
  v.penWidth = d.penWidth;
  v.penColor = d.penColor;
  v.fillColor = d.fillColor;
  v.pattern = d.fillPattern;
  return v;
}

// Runs `edit` on the bytes of a block (nothing when it is 0 or too small).
template <typename Edit>
void editBlock(HGLOBAL block, DWORD minimum, Edit edit) {
  if (block == 0 || GlobalSize(block) < minimum) return;
  // The lock ends with this statement, so `edit` must not keep the pointer.
  if (platform::LockedBlock<> p(block); p) edit(p.get());
}

// A new 88-byte style block with the values; 0 when memory is short.
HGLOBAL newStyleBlock(const StyleValues& v) {
  // A failed allocation passes through as 0: editBlock skips it and the caller stores 0 as "no
  // block". Otherwise the caller owns the block until a slot refers to it.
  HGLOBAL block = allocBlock(style::kSize);
  editBlock(block, style::kSize, [&v](uint8_t* p) { writeStyle(p, v); });
  return block;
}

// Appends a slot for the kind at the rectangle: grows the record by 20 slots when it is full.
// The slot is zero except kind, rectangle and the reserved word -1; its id is the new last id.
// Returns the index, or -1 when the record cannot grow.
int appendSlot(HGLOBAL* record, WORD kind, POINT topLeft, POINT bottomRight) {
  WORD count;
  WORD capacity;
  {
    // This view is confined to the inner scope, so that it is gone before GlobalReAlloc may move
    // the block.
    FormView form(*record);
    if (!form.valid()) return -1;
    count = form.count();
    capacity = form.capacity();
  }
  if (count == capacity) {
    DWORD bytes = formRecordBytes(capacity + kSlotGrowth);
    if (bytes > kMaxFormRecordBytes) return -1;
    // On failure the old block stays valid, so *record is replaced only after the test.
    // GMEM_ZEROINIT clears just the added part; the existing slots keep their contents.
    HGLOBAL grown = GlobalReAlloc(*record, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE);
    if (grown == 0) return -1;
    *record = grown;
    FormView form(*record);
    // The capacity is raised only once the memory is there: a full table of 40 slots now has room
    // for 60.
    form.setU16(header::kCapacity, capacity + kSlotGrowth);
  }
  FormView form(*record);
  // Ids follow the last id and not the count: with 5 objects and last id 9, the new object gets id
  // 10 at index 5.
  WORD id = form.lastId() + 1;
  form.setU16(header::kCount, count + 1);
  form.setU16(header::kLastId, id);
  ObjectSlot object = form.object(count);
  // Zero is a meaningful start: no property block, no event mask and no flags until fillKind and
  // addObject set them.
  std::memset(object.bytes(), 0, kObjectRecordSize);
  object.setU16(slot::kId, id);
  object.setU16(slot::kKind, kind);
  object.setRect(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
  object.setI16(slot::kReserved34, -1);
  return count;
}

// Names the slot: the text cut to 70 characters, in the far heap.
void nameSlot(HGLOBAL record, int index, const char* name) {
  // The zeroed extra byte ends the text, because strncpy writes no terminator when the source has
  // 70 characters or more.
  char cut[kMaxObjectName + 1] = {};
  std::strncpy(cut, name != nullptr ? name : "", kMaxObjectName);
  DWORD address = _OPTILSTRCPY(0, cut);
  FormView form(record);
  form.object(index).setU32(slot::kName, address);
}

// Takes the last slot back (its name freed, count and last id decremented).
void takeBackSlot(HGLOBAL record, int index) {
  // The slot must be the last one, just appended and not yet reordered, since lowering the count
  // drops whatever stands at the end. The id becomes free again for the next object; a capacity
  // that was raised stays raised.
  FormView form(record);
  // The name is freed before the slot is cleared, as the slot holds its address.
  FARFREE(form.object(index).name());
  std::memset(form.object(index).bytes(), 0, kObjectRecordSize);
  form.setU16(header::kCount, form.count() - 1);
  form.setU16(header::kLastId, form.lastId() - 1);
}

// Does nothing when the record is not valid or the index is not in use, so a caller that wants a
// result out of `edit` must preset it, as propsOf does.
template <typename Edit>
void editSlot(HGLOBAL record, int index, Edit edit) {
  FormView form(record);
  if (form.valid() && form.inUse(index)) edit(form.object(index));
}

// Overwrites the handle without freeing an earlier block, which suits a new slot whose handle is
// still 0.
void setProps(HGLOBAL record, int index, HGLOBAL block) {
  editSlot(record, index, [block](ObjectSlot o) { o.setU16(slot::kProps, block); });
}

HGLOBAL propsOf(HGLOBAL record, int index) {
  HGLOBAL block = 0;
  editSlot(record, index, [&block](ObjectSlot o) { block = o.props(); });
  return block;
}

bool isWindowedKind(WORD kind) { return ISCONTROLKIND(kind) != 0; }

// The kinds each adder knows; any other kind is added as a rectangle by ADDNAMEDOBJECT.
bool isKnownKind(WORD kind) {
  // Only ADDNAMEDOBJECT asks this. The other two adders pass the kind on unchecked, and fillKind
  // then styles an unknown one like a drawn shape.
  switch (kind) {
    case kKindGroupSelect:
    case kKindGroup:
    case kKindMenuItem:
    case kKindDataField:
    case kKindPanel:
    case kKindRectangle:
    case kKindRoundRectangle:
    case kKindEllipse:
    case kKindLine:
    case kKindPicture:
      return true;
    default:
      return isWindowedKind(kind);
  }
}

// The value settings of a generated data field by input type.
void setDataFieldValue(uint8_t* p, DWORD inputType, WORD decimals) {
  WORD type = kFieldText;
  DWORD options = 128;
  WORD format1 = 0, format2 = 0, format3 = 0;
  // The low byte is compared as a whole, not bit by bit: 0x0104 is treated as 0x04, while 0x0C
  // matches no case and stays a text field.
  switch (inputType & 0xFF) {
    case 0x04:
      // The decimals choose between whole and fractional numbers: 0 gives a long without options,
      // 2 gives a double with options 0x2000, format2 2 and format3 9.
      type = decimals != 0 ? kFieldDouble : kFieldLong;
      options = decimals != 0 ? 0x2000 : 0;
      format2 = decimals;
      format3 = decimals != 0 ? 9 : 0;
      break;
    case 0x08:
      type = kFieldDouble;
      options = 0x3000;
      format1 = 1;
      format2 = decimals;
      format3 = 4;
      break;
    case 0x10: {
      type = kFieldDate;
      options = 0x6000;
      // The date format is fixed from the task's settings when the field is made: order 0 gives 4,
      // order 1 gives 2 and other values give 6.
      WORD order = task().intl.dateOrder();
      format3 = order == 0 ? 4 : order == 1 ? 2 : 6;
      break;
    }
    case 0x80:
      type = kFieldMasked;
      options = 0;
      break;
    default:
      break;
  }
  putU16(p, data_field::kValueType, type);
  putU32(p, data_field::kOptionFlags, options);
  putU16(p, data_field::kFormat1, format1);
  putU16(p, data_field::kFormat2, format2);
  putU16(p, data_field::kFormat3, format3);
}

// Input settings of an input box; `templateText` may be null.
void setInputBoxSettings(HGLOBAL block, DWORD inputType, WORD maxLength, WORD decimals, const char* templateText) {
  // A block smaller than the input box layout is left untouched, and a null template leaves that
  // field as it was.
  editBlock(block, input_box::kSize, [&](uint8_t* p) {
    putU32(p, input_box::kInputFlags, inputType);
    putU16(p, input_box::kMaxLength, maxLength);
    putU16(p, input_box::kDecimals, decimals);
    if (templateText != nullptr) putFixedText(p, input_box::kTemplate, input_box::kTemplateWidth, templateText);
  });
}

// The arguments of the three adders in one shape. Adder and kind are given at construction; the
// rest have defaults, so an adder sets just what it uses. `mode` matters only to kDefaults, and
// the template, input type, length and decimals only to kRecord. The template text is borrowed and
// must last for the call.
struct AddRequest {
  Adder adder;
  WORD kind;
  WORD mode = 0;  // ADDOBJECTWITHDEFAULTS
  const char* templateText = nullptr;
  DWORD inputType = 0;
  WORD length = 255;
  WORD decimals = 0;
};

// Fills the kind-specific part of a new slot. Returns the object's final index (after the table
// order rule for the kinds without a window), or -2 when the slot was taken back.
int fillKind(HGLOBAL* record, int index, const AddRequest& r) {
  // The calls below get the handle by value, so this code relies on none of them replacing the
  // record.
  HGLOBAL form = *record;
  bool defaults = r.adder == Adder::kDefaults;
  // Used only for the kinds with a window; the other cases build their own style.
  StyleValues controlStyle = defaults ? designerStyle() : generatorStyle(0, kControlAlignment);
  switch (r.kind) {
    case kKindGroupSelect:
    case kKindGroup:
      // For the two other adders a group stays a bare slot with its name and flags.
      if (!defaults) return index;
      // The order of the tests matters: with mode 2 the collection is not run at all, so a
      // selection is kept even though it has no members yet.
      if (r.kind == kKindGroupSelect && r.mode != 2 && !COLLECTGROUPMEMBERS(form, index)) {
        takeBackSlot(form, index);
        return -2;
      }
      if (r.kind == kKindGroup) editSlot(form, index, [](ObjectSlot o) { o.setU16(slot::kEventMask, kEventClick); });
      setProps(form, index, newStyleBlock(designerStyle()));
      return index;
    case kKindMenuItem:
      editSlot(form, index, [](ObjectSlot o) { o.setU16(slot::kEventMask, kEventClick); });
      // The object may get another place in the table here, so this is the last step and the
      // returned index replaces the old one. An edit through the old index afterwards could reach
      // a different object.
      return _BRINGTOTOP1(form, static_cast<int16_t>(index));
    case kKindPanel:
      if (defaults) setProps(form, index, newStyleBlock(designerStyle()));
      return _BRINGTOTOP1(form, static_cast<int16_t>(index));
    case kKindDataField: {
      editSlot(form, index, [](ObjectSlot o) { o.setU16(slot::kEventMask, kEventClick | kEventDoubleClick); });
      HGLOBAL block = allocBlock(data_field::kSize);
      editBlock(block, data_field::kSize, [&](uint8_t* p) {
        // One block holds two styles. The generators set them apart: the caption has dark blue
        // text and a frame, the value black text and no frame, both with the same fill pattern.
        StyleValues caption = defaults ? designerStyle() : generatorStyle(kDrawnTextColor, kControlAlignment);
        StyleValues value = defaults ? designerStyle() : generatorStyle(0, kControlAlignment);
        if (!defaults) {
          caption.pattern = value.pattern = kDataFieldPattern;
          caption.frame = kDataFieldFrame;
        }
        writeStyle(p + data_field::kCaptionStyle, caption);
        writeStyle(p + data_field::kValueStyle, value);
        putU16(p, data_field::kPlacement, defaults ? task().designer.dataFieldPlacement : 16);
        if (r.adder == Adder::kRecord) {
          // Only the low byte of the length counts: 255 is stored unchanged, 300 as 44.
          putU16(p, data_field::kMaxLength, r.length & 0xFF);
          setDataFieldValue(p, r.inputType, r.decimals & 0xFF);
        } else {
          putU16(p, data_field::kMaxLength, 255);
          putU32(p, data_field::kOptionFlags, 128);
        }
      });
      setProps(form, index, block);
      // This call gets nothing but the block, so the value type and formats must already be stored
      // in it.
      if (r.adder == Adder::kRecord) setEmptyFieldValue(block);
      return index;
    }
    default:
      break;
  }
  if (isWindowedKind(r.kind)) {
    WORD mask = r.kind == kKindInputBox ? kEventClick | kEventDoubleClick : kEventClick;
    editSlot(form, index, [&](ObjectSlot o) {
      o.setU16(slot::kEventMask, mask);
      // The flag is ORed in because addObject may already have set kObjectHidden, which a plain
      // store would lose.
      if (r.kind == kKindButton) o.setU16(slot::kFlags, o.flags() | kObjectHandCursor);
      if (defaults && r.kind == kKindCustomControl) {
        o.setU16(slot::kDataFormat, static_cast<WORD>(FINDCURRENTCUSTOMCLASS()));
      }
    });
    _CREATECONTROLSTRUCT(form, r.kind, static_cast<int16_t>(index));
    // The control's block is read back from the slot, so the call above has to come first. A
    // handle of 0 makes the edits below do nothing.
    HGLOBAL block = propsOf(form, index);
    // The style record lies at the start of a control's block, and the input box settings have
    // their own offsets in the same block.
    editBlock(block, style::kSize, [&controlStyle](uint8_t* p) { writeStyle(p, controlStyle); });
    if (r.kind == kKindInputBox) {
      if (r.adder == Adder::kRecord) {
        setInputBoxSettings(block, r.inputType, r.length & 0xFF, r.decimals & 0xFF, r.templateText);
      } else if (r.adder == Adder::kNamed) {
        setInputBoxSettings(block, 0, 255, 0, nullptr);
      }
    }
    // Controls keep the index they were appended at; the order rule is not applied to them.
    return index;
  }
  // Drawn shapes, pictures and (for the generators) anything else: a style block on its own.
  setProps(form, index, newStyleBlock(defaults ? designerStyle() : generatorStyle(kDrawnTextColor, 0)));
  return _BRINGTOTOP1(form, static_cast<int16_t>(index));
}

// Appends, names and fills; returns the final index (or -1 for failure, -2 when taken back).
int addObject(HGLOBAL* record, const AddRequest& request, const char* name, POINT topLeft, POINT bottomRight,
              WORD hidden, WORD* id) {
  // The id is read and the name and hidden flag are set while `index` is still the new slot's own,
  // before fillKind can move it. When appending fails, *id is not written.
  int index = appendSlot(record, request.kind, topLeft, bottomRight);
  if (index < 0) return -1;
  {
    FormView form(*record);
    *id = form.object(index).id();
  }
  if (request.adder == Adder::kDefaults) {
    char fid[16];
    // Id 12 gives "FID12". A WORD has at most five digits, so the longest name takes nine bytes
    // with its terminator.
    std::snprintf(fid, sizeof fid, "FID%u", *id);
    nameSlot(*record, index, fid);
  } else {
    nameSlot(*record, index, name);
  }
  if (hidden != 0) editSlot(*record, index, [](ObjectSlot o) { o.setU16(slot::kFlags, o.flags() | kObjectHidden); });
  return fillKind(record, index, request);
}

}  // namespace

void DEFAULTOBJECTFONT(LOGFONT* font) {
  std::memset(font, 0, sizeof *font);
  GetObject(GetStockObject(ANSI_VAR_FONT), sizeof *font, font);
  int dpiY = task().screen.dpiY;
  // A negative height asks GDI for the character height without internal leading. The division
  // truncates: 96 dpi gives 768 / 72 = 10 pixels, 120 dpi gives 13.
  font->lfHeight = static_cast<int16_t>(-(8 * dpiY / 72));
  font->lfWidth = 0;
  DWORD version = GetVersion();
  // GetVersion keeps the major version in the low byte and the minor in the next one. Windows 3.1
  // reports minor 10, so a minor below 10 means 3.0.
  bool windows30 = LOBYTE(LOWORD(version)) == 3 && HIBYTE(LOWORD(version)) < 10;
  lstrcpyn(font->lfFaceName, windows30 ? "Helv" : "MS Sans Serif", LF_FACESIZE);
  // Converted last, because the height above is in device pixels: at 96 dpi, 10 pixels are 150
  // twips.
  TWIPSFROMDEVICEFONTHEIGHT(font, dpiY);
}

// The caller owns the returned block.
HGLOBAL DEFAULTSTYLERECORD() { return newStyleBlock(designerStyle()); }

int32_t ADDOBJECTRECORD(HGLOBAL* record, WORD kind, LPCSTR name, LPCSTR templateText, POINT topLeft,
                        POINT bottomRight, DWORD inputType, WORD length, WORD decimals) {
  AddRequest request{Adder::kRecord, kind};
  request.templateText = templateText;
  request.inputType = inputType;
  request.length = length;
  request.decimals = decimals;
  WORD id = 0;
  // Testing for -1 is enough: only ADDOBJECTWITHDEFAULTS can have its slot taken back and see -2.
  return addObject(record, request, name, topLeft, bottomRight, 0, &id) == -1 ? -1 : id;
}

int32_t ADDNAMEDOBJECT(HGLOBAL* record, WORD kind, LPCSTR name, POINT topLeft, POINT bottomRight, WORD hidden,
                       int16_t* index) {
  if (index != nullptr) *index = -1;
  // The kind is replaced before the slot is appended, so the table itself records a rectangle.
  AddRequest request{Adder::kNamed, isKnownKind(kind) ? kind : static_cast<WORD>(kKindRectangle)};
  WORD id = 0;
  int added = addObject(record, request, name, topLeft, bottomRight, hidden, &id);
  if (added == -1) return -1;
  bool group = request.kind == kKindGroup || request.kind == kKindGroupSelect;
  if (index != nullptr && !group) *index = static_cast<int16_t>(added);
  return id;
}

int16_t ADDOBJECTWITHDEFAULTS(HGLOBAL* record, WORD mode, WORD kind, POINT topLeft, POINT bottomRight) {
  AddRequest request{Adder::kDefaults, kind};
  request.mode = mode;
  WORD id = 0;
  int added = addObject(record, request, nullptr, topLeft, bottomRight, 0, &id);
  // A failed append (-1) and a selection taken back for want of members (-2) both reach the caller
  // as -1.
  return static_cast<int16_t>(added < 0 ? -1 : added);
}

int32_t ADDOBJECTFROMDESCRIPTION(HGLOBAL* record, LPCSTR name, WORD kind, const BYTE* description, int16_t* index) {
  if (index != nullptr) *index = -1;
  if (record == nullptr || *record == 0) return 0;
  POINT topLeft{0, 0};
  POINT bottomRight{0, 0};
  bool described = false;
  WORD hidden = 0;
  char descriptionName[kMaxObjectName + 1] = {};
  if (description != nullptr) {
    char signature[7] = {};
    std::memcpy(signature, description + description::kSignature, 6);
    // The six letters must be followed by a null byte. If one of the tests fails, the whole
    // description is ignored and the default rectangle is used.
    bool valid = description[description::kSignature + 6] == '\0' && lstrcmpi(signature, "OBJECT") == 0 &&
                 getU16(description, description::kBlockSize) >= description::kSize;
    if (valid) {
      std::memcpy(descriptionName, description + description::kName, kMaxObjectName);
      // The caller's name and kind win over the description. The local buffer may be passed on
      // because nameSlot copies the text before this method returns.
      if (name == nullptr || name[0] == '\0') name = descriptionName;
      if (kind == 0) kind = getU16(description, description::kKind);
      int16_t left = getI16(description, description::kLeft);
      int16_t top = getI16(description, description::kTop);
      topLeft = POINT{left, top};
      // The description holds a size, the slot a corner: left 10 and width 100 give right 110.
      bottomRight = POINT{static_cast<int16_t>(left + getI16(description, description::kWidth)),
                          static_cast<int16_t>(top + getI16(description, description::kHeight))};
      hidden = getU16(description, description::kFlags) & 1;
      described = true;
    }
  }
  if (!described) {
    // The low word is the base width and the high word the base height: units of 8 by 16 give a
    // rectangle of 96 by 16.
    DWORD baseUnits = GetDialogBaseUnits();
    bottomRight = POINT{static_cast<int16_t>(12 * LOWORD(baseUnits)), static_cast<int16_t>(HIWORD(baseUnits))};
  }
  return ADDNAMEDOBJECT(record, kind, name, topLeft, bottomRight, hidden, index);
}

PLT_API int16_t PLADDPLTOBJECT(HGLOBAL* record, LPCSTR name, WORD kind, const BYTE* description) {
  PLT_ENTRY(-1);
  return static_cast<int16_t>(ADDOBJECTFROMDESCRIPTION(record, name, kind, description, nullptr));
}

int32_t CREATEOBJECTINWINDOW(HWND formWindow, LPCSTR name, WORD kind, const BYTE* description) {
  HGLOBAL record = formOfWindow(formWindow);
  if (record == 0) return 0;
  int16_t index = -1;
  int32_t id = ADDOBJECTFROMDESCRIPTION(&record, name, kind, description, &index);
  if (id <= 0) return 0;
  // Adding may have replaced the handle, and the window must not keep the old one. After a failed
  // add the handle is unchanged, so the early return above needs no store.
  SetWindowWord(formWindow, kFormWindowWordRecord, record);
  // Groups report index -1 and cause no repaint.
  if (index >= 0) {
    bool hidden = false;
    editSlot(record, index, [&hidden](ObjectSlot o) { hidden = (o.flags() & kObjectHidden) != 0; });
    if (hidden) {
      RECT corner{0, 0, 5, 5};
      InvalidateRect(formWindow, &corner, TRUE);
    } else {
      INVALIDATEOBJECT(formWindow, index);
    }
  }
  return id;
}
