// Duplicating and copying objects (see duplicate_objects.h).
#include "model/duplicate_objects.h"

#include <cstring>

#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/far_heap.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "model/mask_templates.h"
#include "model/object_data.h"
#include "model/object_groups.h"
#include "model/property_blocks.h"
#include "win16.h"

using namespace plt;

namespace {

// The source's words that every copy takes: flags, the word after them, event mask, the word after it.
void copyEventAndFlagWords(const ObjectSlot& from, const ObjectSlot& to) {
  for (size_t field : {slot::kFlags, slot::kFlagsHigh, slot::kEventMask, slot::kEventMaskHigh}) {
    to.setU16(field, from.u16(field));
  }
}

// Replaces the destination's property block by a copy of `source` (at least `minimum` bytes).
void replaceProps(const ObjectSlot& to, HGLOBAL source, DWORD minimum) {
  // A source without a block leaves the destination's own block in place. Otherwise the copy is
  // made before the old block is freed, and its handle is stored even when it is 0, so the slot
  // does not keep a freed handle.
  if (source == 0) return;
  HGLOBAL copy = copyBlock(source, minimum);
  if (to.props() != 0) GlobalFree(to.props());
  to.setU16(slot::kProps, copy);
}

// Copies the data with its palette by format into `to`, with the format word; both 0 and the format
// cleared on failure.
void copyDataByFormat(const ObjectSlot& from, const ObjectSlot& to) {
  WORD format = from.dataFormat();
  // The mask applies just to the call: the slot gets the whole format word, with the bits outside
  // the mask. The result carries the data handle in its low word and the palette handle in its
  // high word.
  DWORD copy = COPYOBJECTDATAWITHPALETTE(format & kDataFormatMask, from.data(), from.palette());
  to.setU16(slot::kData, LOWORD(copy));
  to.setU16(slot::kPalette, HIWORD(copy));
  to.setU16(slot::kDataFormat, LOWORD(copy) != 0 ? format : 0);
}

}  // namespace

// Adds a default object of the same kind and then overwrites its fields from the source. Groups
// are refused here, since their data is a list of member ids; DUPLICATEGROUP copies them member by
// member.
int16_t DUPLICATEOBJECTRECORD(HGLOBAL* record, int index) {
  WORD kind;
  RECT rect;
  {
    // The view ends with this block, before the add, which gets the record by pointer and may put
    // another handle there. Kind and rectangle are therefore copied out first.
    FormView form(*record);
    if (!form.valid() || !form.inUse(index)) return -1;
    kind = form.object(index).kind();
    rect = form.object(index).rect();
  }
  if (kind == kKindGroupSelect || kind == kKindGroup) return -1;
  int16_t copyIndex = ADDOBJECTWITHDEFAULTS(record, 1, kind, POINT{rect.left, rect.top}, POINT{rect.right, rect.bottom});
  if (copyIndex < 0) return -1;
  // The copy may have moved the source (table order of windowless kinds): find it again.
  int sourceIndex = index >= copyIndex && !ISCONTROLKIND(kind) && kind != kKindDataField ? index + 1 : index;
  // The windowed kinds whose block the control's own copy makes; all but the spreadsheet also
  // take the source's data as text.
  bool controlBlock = ISCONTROLKIND(kind) && kind != kKindButton && kind != kKindScrollBar;
  HGLOBAL dataText = controlBlock && kind != kKindSpreadsheet ? GETOBJECTDATATEXT(*record, sourceIndex, 0) : 0;
  FormView form(*record);
  ObjectSlot from = form.object(sourceIndex);
  ObjectSlot to = form.object(copyIndex);
  copyEventAndFlagWords(from, to);
  if (controlBlock) {
    COPYCONTROLSTRUCT(*record, kind, sourceIndex, copyIndex);
    if (kind != kKindSpreadsheet) {
      // Data the add may have given the copy is freed before its handle is overwritten. A text of
      // 0 leaves the copy without data.
      if (to.data() != 0) GlobalFree(to.data());
      to.setU16(slot::kData, dataText);
    }
    return copyIndex;
  }
  if (kind == kKindPicture) {
    replaceProps(to, from.props(), 0);
    copyDataByFormat(from, to);
  } else if (kind == kKindDataField) {
    replaceProps(to, from.props(), data_field::kSize);
    // The copied block still carries the far addresses of the source's texts. The copy needs texts
    // of its own, or freeing one field's texts would leave the other with dead addresses.
    duplicateDataFieldTexts(to.props());
    to.setU16(slot::kDataFormat, from.dataFormat());
    to.setU16(slot::kData, from.data() != 0 ? COPYOBJECTDATA(kDataText, from.data()) : 0);
  } else {
    replaceProps(to, from.props(), 0);
    if (kind == kKindButton || from.data() == 0) {
      copyDataByFormat(from, to);
    } else {
      to.setU16(slot::kDataFormat, from.dataFormat());
      to.setU16(slot::kData, COPYOBJECTDATA(kDataText, from.data()));
    }
  }
  return copyIndex;
}

// Builds the new group from the old one's parts: the member ids are read, the group's slot is
// taken out, the members are duplicated, and the old list block, rewritten with the new ids, goes
// to the new group. The original members stay in the form without this group.
int16_t DUPLICATEGROUP(HGLOBAL* record, int groupIndex) {
  uint8_t group[kObjectRecordSize];
  {
    FormView form(*record);
    if (!form.valid() || !form.inUse(groupIndex)) return -1;
    ObjectSlot slot(form.object(groupIndex));
    if (slot.kind() != kKindGroupSelect && slot.kind() != kKindGroup) return -1;
    if (slot.data() == 0) return -1;
  }
  std::vector<WORD> members = groupMembers(*record, groupIndex);
  // The group's slot goes; its id is handed out again only when it was the last one, so that
  // ids stay unique for a group that stood anywhere in the table.
  if (!removeSlot(*record, groupIndex, group)) return -1;
  // Reads the bytes removeSlot took out of the table. The handles in them still need an owner:
  // properties and name are freed below, the member list is reused.
  ObjectSlot old(group);
  {
    FormView form(*record);
    // With the group at id 12 and the last id 12, the counter drops to 11; with a last id of 15 it
    // stays, as lowering it could give out an id in use.
    if (form.lastId() == old.id()) form.setU16(header::kLastId, old.id() - 1);
  }
  for (WORD& member : members) {
    // Members are looked up by id on every pass, because a copy added in an earlier pass can have
    // shifted the table.
    int16_t copy = DUPLICATEOBJECTRECORD(record, OBJECTINDEXFROMID(*record, member));
    int32_t copyId = OBJECTIDATINDEX(*record, copy);
    if (copyId >= 0) member = static_cast<WORD>(copyId);
  }
  if (old.props() != 0) GlobalFree(old.props());
  FARFREE(old.name());
  HGLOBAL list = old.data();
  if (platform::LockedBlock<> p(list); p) {
    // The word at offset 0 is left as it is, since the number of members does not change; ids
    // start at offset 2, so the fourth one goes to offset 8.
    for (size_t i = 0; i < members.size(); ++i) putU16(p.get(), 2 + 2 * i, members[i]);
  }
  return addGroupHolding(record, old.kind(), old.rect(), list);
}

namespace plt {
int16_t addGroupHolding(HGLOBAL* record, WORD kind, RECT rect, HGLOBAL list) {
  int16_t index = ADDOBJECTWITHDEFAULTS(record, 2, kind, POINT{rect.left, rect.top}, POINT{rect.right, rect.bottom});
  if (index < 0) {
    GlobalFree(list);
    return -1;
  }
  FormView form(*record);
  form.object(index).setU16(slot::kData, list);
  return index;
}

// Expects both indexes as they are after the copy's slot was added, and both slots in use, since
// nothing is checked here. Texts are fetched first, the slot fields are copied next, and a mask
// template is entered last, as adding it can change the target's list handle.
void copyObjectInto(HGLOBAL source, int from, HGLOBAL* target, int to) {
  bool sameForm = source == *target;
  WORD kind;
  {
    FormView form(source);
    kind = form.object(from).kind();
  }
  HGLOBAL dataText = 0;
  bool group = kind == kKindGroupSelect || kind == kKindGroup;
  if (!group && kind != kKindPicture && kind != kKindButton && kind != kKindDataField) {
    // A control's live text when it has a window, else its stored data as it stands.
    FormView form(source);
    ObjectSlot original = form.object(from);
    bool stored = original.window() == 0 && original.data() != 0;
    dataText = stored ? static_cast<HGLOBAL>(COPYOBJECTDATA(kDataText, original.data())) : 0;
  }
  if (dataText == 0 && !group && kind != kKindPicture && kind != kKindButton && kind != kKindDataField) {
    dataText = GETOBJECTDATATEXT(source, from, 0);
  }
  bool masked = false;
  WORD sourceMaskNumber = 0;
  HGLOBAL sourceMasks = 0;
  {
    FormView sourceForm(source);
    sourceMasks = sourceForm.u16(header::kMaskHandle);
  }
  {
    FormView sourceForm(source);
    FormView targetForm(*target);
    ObjectSlot original = sourceForm.object(from);
    ObjectSlot copy = targetForm.object(to);
    copyEventAndFlagWords(original, copy);
    if (original.props() != 0 && copy.props() != 0) replaceProps(copy, original.props(), 0);
    if (kind == kKindPicture || kind == kKindButton) {
      copyDataByFormat(original, copy);
    } else if (!group) {
      if (kind == kKindDataField) {
        duplicateDataFieldTexts(copy.props());
        if (platform::LockedBlock<const uint8_t> p(copy.props()); p) {
          // The number in the copied block counts in the source form's mask list, so it is
          // remembered here and translated below for another form.
          masked = getU16(p.get(), data_field::kValueType) == kFieldMasked;
          sourceMaskNumber = getU16(p.get(), data_field::kFormat3);
        }
        dataText = original.data() != 0 ? COPYOBJECTDATA(kDataText, original.data()) : 0;
      }
      copy.setU16(slot::kDataFormat, original.dataFormat());
      if (copy.data() != 0) GlobalFree(copy.data());
      copy.setU16(slot::kData, dataText);
    }
    if (original.actionBlock() != 0) copy.setU16(slot::kAction, copyBlock(original.actionBlock()));
  }
  // A masked field's template must exist in the target's own list.
  if (masked && !sameForm) {
    char templateText[32];
    if (MASKTEXTAT(sourceMasks, sourceMaskNumber, templateText) != 0) {
      HGLOBAL targetMasks;
      {
        FormView targetForm(*target);
        targetMasks = targetForm.u16(header::kMaskHandle);
      }
      // The add gets the list handle by address and may change it, so the header is written back.
      // The field then takes the template's number in this list, for example 3 where the source
      // had 7.
      WORD number = ADDMASKTEMPLATE(&targetMasks, templateText);
      FormView targetForm(*target);
      targetForm.setU16(header::kMaskHandle, targetMasks);
      HGLOBAL props = targetForm.object(to).props();
      platform::LockedBlock<> p(props);
      if (p && getU16(p.get(), data_field::kValueType) == kFieldMasked) putU16(p.get(), data_field::kFormat3, number);
    }
  }
}

}  // namespace plt

int32_t COPYOBJECTTOFORM(HGLOBAL source, HGLOBAL* target, int sourceIndex, LPCSTR newName, POINT topLeft) {
  if (source == 0 || target == nullptr || *target == 0) return 0;
  WORD kind;
  RECT rect;
  {
    FormView form(source);
    if (!form.valid() || !form.inUse(sourceIndex)) return 0;
    kind = form.object(sourceIndex).kind();
    rect = form.object(sourceIndex).rect();
  }
  bool sameForm = source == *target;
  POINT bottomRight{static_cast<int16_t>(topLeft.x + rect.right - rect.left),
                    static_cast<int16_t>(topLeft.y + rect.bottom - rect.top)};
  int32_t id = ADDNAMEDOBJECT(target, kind, newName, topLeft, bottomRight, 0, nullptr);
  if (id < 0) return -1;
  // The add may have replaced the handle in `target`; in the same form the old source handle would
  // then be stale.
  if (sameForm) source = *target;
  // The source moves one slot down when the copy was placed ahead of it (same form).
  int from = sourceIndex;
  int to = OBJECTINDEXFROMID(*target, static_cast<WORD>(id));
  // A copy at 3 with the source at 3 moves the source to 4; a copy at 7 leaves it at 3.
  if (sameForm && to <= sourceIndex) from = sourceIndex + 1;
  copyObjectInto(source, from, target, to);
  return id;
}

int32_t DUPLICATEOBJECT(HWND sourceWindow, LPCSTR nameOrId, HWND targetWindow, LPCSTR newName, POINT topLeft) {
  int16_t index = _FINDOBJECT(sourceWindow, nameOrId, nullptr, nullptr);
  if (index < 0) return 0;
  HWND window = targetWindow != 0 ? targetWindow : sourceWindow;
  HGLOBAL target = formOfWindow(window);
  int32_t id = COPYOBJECTTOFORM(formOfWindow(sourceWindow), &target, index, newName, topLeft);
  if (id <= 0) return 0;
  // The add worked on a local handle, so the window must get the record back before the repaint
  // looks the object up in it.
  SetWindowWord(window, kFormWindowWordRecord, target);
  INVALIDATEOBJECT(window, OBJECTINDEXFROMID(target, static_cast<WORD>(id)));
  return id;
}
