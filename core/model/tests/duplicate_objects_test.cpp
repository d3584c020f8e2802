// Duplicating objects inside a form, copying them into another form, and the object list text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/duplicate_objects.h"
#include "model/host_interface.h"
#include "model/mask_templates.h"
#include "model/object_data.h"
#include "model/object_list.h"
#include "model/property_blocks.h"
#include "model_test_support.h"

namespace {

using namespace plt;
using plt::testing::FormTest;

std::string dataText(HGLOBAL record, int index) {
  HGLOBAL text = GETOBJECTDATATEXT(record, index, 0);
  if (text == 0) return "<none>";
  std::string s = platform::LockedBlock<const char>(text).get();
  GlobalFree(text);
  return s;
}

// GHND zeroes the block, so bytes that the three fixed texts leave unwritten are 0. The lock ends
// on return and the caller gets an unlocked handle, which the tests store in a slot's kAction and
// do not free themselves.
HGLOBAL newAction(const char* keyword, const char* first, const char* second) {
  HGLOBAL block = GlobalAlloc(GHND, action::kSize);
  platform::LockedBlock<uint8_t> blockLock(block);
  uint8_t* p = blockLock.get();
  putFixedText(p, action::kKeyword, action::kKeywordWidth, keyword);
  putFixedText(p, action::kFirst, action::kArgumentWidth, first);
  putFixedText(p, action::kSecond, action::kArgumentWidth, second);
  return block;
}

TEST_F(FormTest, DuplicateCopiesFlagsPropertiesAndDataButNotNameOrAction) {
  WORD list = static_cast<WORD>(add(kKindListBox, "Items", RECT{10, 20, 110, 120}));
  {
    // The inner scope ends the form view and the property lock before later calls get the record
    // by handle.
    FormView form(record());
    ObjectSlot o = form.object(index(list));
    o.setU16(slot::kFlags, 0x24);
    o.setU16(slot::kEventMask, 0x91);
    o.setU16(slot::kAction, newAction("SCRIPT", "a", "b"));
    o.setU16(slot::kHotKeyKey, 'I');
    platform::LockedBlock<uint8_t> locked(o.props());
    uint8_t* p = locked.get();
    putU16(p, control::kSort, 0);
  }
  _SETDATA(window_, static_cast<int16_t>(index(list)), NEWTEXTHANDLE("one\r\ntwo"), kDataText, 0);
  HGLOBAL rec = record();
  // The record is passed by address because the call may replace its handle. The window word is
  // therefore set from rec straight afterwards; otherwise record() could return the old handle.
  int copy = DUPLICATEOBJECTRECORD(&rec, index(list));
  SetWindowWord(window_, kFormWindowWordRecord, rec);
  // The result is an index counted from 0: the list box is object 0, so its copy is 1.
  ASSERT_EQ(copy, 1);
  FormView form(rec);
  ObjectSlot o = form.object(copy);
  EXPECT_EQ(FARTEXT(o.name()), std::string("FID2"));
  EXPECT_EQ(o.rect(), (RECT{10, 20, 110, 120}));
  EXPECT_EQ(o.flags(), 0x24);
  EXPECT_EQ(o.eventMask(), 0x91);
  EXPECT_EQ(o.actionBlock(), 0);
  EXPECT_EQ(o.u16(slot::kHotKeyKey), 0);
  // Different handles show that the block was copied, so changing one object's properties leaves
  // the other's alone.
  EXPECT_NE(o.props(), form.object(0).props());
  platform::LockedBlock<const uint8_t> locked(o.props());
  const uint8_t* p = locked.get();
  EXPECT_EQ(getU16(p, control::kSort), 0);
  locked.unlock();
  EXPECT_EQ(dataText(rec, copy), "one\r\ntwo");
  EXPECT_NE(o.data(), form.object(0).data());
}

// A bytewise copy of the property block would leave both objects pointing at the same texts, and
// freeing or replacing one object's text would then break the other.
TEST_F(FormTest, DuplicatedDataFieldOwnsCopiesOfItsTexts) {
  WORD field = static_cast<WORD>(add(kKindDataField, "Amount"));
  HGLOBAL props;
  {
    FormView form(record());
    props = form.object(index(field)).props();
  }
  platform::LockedBlock<uint8_t> propsLock(props);
  uint8_t* p = propsLock.get();
  putU32(p, data_field::kValue, _OPTILSTRCPY(0, "value"));
  putU32(p, data_field::kHelpText, _OPTILSTRCPY(0, "help"));
  propsLock.unlock();
  HGLOBAL rec = record();
  int copy = DUPLICATEOBJECTRECORD(&rec, index(field));
  SetWindowWord(window_, kFormWindowWordRecord, rec);
  ASSERT_GE(copy, 0);
  FormView form(rec);
  platform::LockedBlock<const uint8_t> originalLock(props);
  const uint8_t* original = originalLock.get();
  platform::LockedBlock<const uint8_t> duplicateLock(form.object(copy).props());
  const uint8_t* duplicate = duplicateLock.get();
  // The pointers must differ while the texts behind them are equal, which rules out a shared text.
  EXPECT_NE(getU32(duplicate, data_field::kValue), getU32(original, data_field::kValue));
  EXPECT_STREQ(FARTEXT(getU32(duplicate, data_field::kValue)), "value");
  EXPECT_STREQ(FARTEXT(getU32(duplicate, data_field::kHelpText)), "help");
}

// Mask numbers belong to one form, so a copied field must be renumbered by its mask text: 5 in the
// source becomes 4 in the target.
TEST_F(FormTest, CopyToAnotherFormGivesAMaskedFieldATemplateOfTheTarget) {
  // The source form has its own fifth template; the target only the four defaults.
  {
    FormView form(record());
    HGLOBAL masks = 0;
    EXPECT_EQ(ADDMASKTEMPLATE(&masks, "XXXXXXXXXX"), 0);
    // The four defaults hold numbers 0 to 3, so "ZZ" takes 4 and pushes the tested mask to 5.
    // Without it, both forms would use 4 and a number copied unchanged would pass.
    EXPECT_EQ(ADDMASKTEMPLATE(&masks, "ZZ"), 4);
    EXPECT_EQ(ADDMASKTEMPLATE(&masks, "AA-9999"), 5);
    // Stored only after the last addition, since each one takes the handle by address and may
    // change it.
    form.setU16(header::kMaskHandle, masks);
  }
  HGLOBAL rec = record();
  ADDOBJECTRECORD(&rec, kKindDataField, "Code", nullptr, POINT{0, 0}, POINT{50, 20}, 0x80, 20, 0);
  {
    FormView form(rec);
    platform::LockedBlock<uint8_t> locked(form.object(0).props());
    uint8_t* p = locked.get();
    putU16(p, data_field::kFormat3, 5);
    locked.unlock();
    form.object(0).setU16(slot::kAction, newAction("SCRIPT", "x", "y"));
  }
  HGLOBAL target = PLINITPLTSTRUCT();
  int32_t id = COPYOBJECTTOFORM(rec, &target, 0, "CodeCopy", POINT{100, 100});
  // The result is an object id, counted from 1, while the form view below takes index 0 for the
  // same object.
  ASSERT_EQ(id, 1);
  {
    FormView form(target);
    ObjectSlot o = form.object(0);
    // The point moves the corner and the size stays: 50 by 20 placed at 100, 100 ends at 150, 120.
    EXPECT_EQ(o.rect(), (RECT{100, 100, 150, 120}));
    // Unlike a duplicate within the form, a copy into another form keeps its action.
    EXPECT_NE(o.actionBlock(), 0);
    platform::LockedBlock<const uint8_t> locked(o.props());
    const uint8_t* p = locked.get();
    WORD number = getU16(p, data_field::kFormat3);
    locked.unlock();
    EXPECT_EQ(number, 4);
    char text[32];
    ASSERT_EQ(MASKTEXTAT(form.u16(header::kMaskHandle), number, text), 1);
    EXPECT_STREQ(text, "AA-9999");
  }
  {
    FormView form(rec);
    platform::LockedBlock<const uint8_t> locked(form.object(0).props());
    const uint8_t* p = locked.get();
    EXPECT_EQ(getU16(p, data_field::kFormat3), 5);  // the source keeps its own number
  }
  // No window holds this record, so the test must release it.
  PLRELEASEPLTSTRUCT(target);
  // A zero target handle gives 0, which is no object id.
  HGLOBAL missing = 0;
  EXPECT_EQ(COPYOBJECTTOFORM(rec, &missing, 0, "x", POINT{0, 0}), 0);
}

TEST_F(FormTest, DuplicateThroughTheWindowUsesTheSameFormWithoutATarget) {
  add(kKindButton, "Go");
  // The source is found whatever the case of its name, "GO" for "Go". The result 2 is the new id,
  // while the search below returns index 1.
  EXPECT_EQ(DUPLICATEOBJECT(window_, "GO", 0, "Go2", POINT{5, 5}), 2);
  EXPECT_EQ(_FINDOBJECT(window_, "go2", nullptr, nullptr), 1);
  EXPECT_EQ(DUPLICATEOBJECT(window_, "nothing", 0, "x", POINT{0, 0}), 0);
}

TEST_F(FormTest, ObjectListWritesOneLinePerObject) {
  WORD list = static_cast<WORD>(add(kKindListBox, "List"));
  WORD button = static_cast<WORD>(add(kKindButton, "Go"));
  {
    FormView form(record());
    form.object(index(button)).setU16(slot::kAction, newAction("SCRIPT", "first", "second"));
  }
  _SETINSTANCE(PltProgramInstance());  // kind names are the host's strings
  ASSERT_EQ(OBJECTLISTTEXT(window_, "list", ""), 1);
  // Fields are separated by tabs. An object without an action ends after the tab behind its kind.
  // The list box is both the first object listed and the one whose data receives the text.
  EXPECT_EQ(dataText(record(), index(list)), "List\tList Box\t\r\nGo\tButton\tSCRIPT\tfirst\tsecond\r\n");
  EXPECT_EQ(OBJECTLISTTEXT(window_, "none", ""), 0);
  // A form file that cannot be found gives 0, just as an unknown target object does.
  EXPECT_EQ(OBJECTLISTTEXT(window_, "list", "MISSING.PLT"), 0);
}

}  // namespace
