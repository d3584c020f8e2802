// Adding objects: every kind from an ObjectDescription with the default sizes and styles, the
// generators' data fields by input type, the designer's names, and descriptions that are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "model_test_support.h"

namespace {

using namespace plt;
using plt::testing::FormTest;
using plt::testing::description;

// One row of the kind table: the kind asked for, then what the slot and the property block must
// hold afterwards. Rows are filled by position, so a field inserted or moved here shifts the
// values of the rows below. In a row with blockSize 0, eventMask and flags are still compared, but
// the style fields are not.
struct KindCase {
  WORD kind;
  // Differs from kind where the kind asked for is replaced: 50 and 1234 are both stored as 51.
  WORD storedKind;
  DWORD blockSize;    // 0: no block
  DWORD windowStyle;  // at offset 101 of the common block, when checked
  WORD eventMask;
  WORD flags;
  COLORREF textColor;
  WORD alignment;
  WORD pattern;
};

// GoogleTest finds this overload through the argument's type, so a failure names the kind instead
// of dumping the row's bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << c.kind; }

// FormTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class AddFromDescriptionTest : public FormTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(AddFromDescriptionTest, KindGetsItsDefaultBlockAndStyle) {
  const KindCase& c = GetParam();
  auto d = description("OBJECT", 96, "Thing", c.kind, RECT{20, 30, 120, 55}, 0);
  HGLOBAL rec = record();
  // The null name and kind 0 leave both to the description. The record is passed by address
  // because adding may replace its handle.
  int16_t result = PLADDPLTOBJECT(&rec, nullptr, 0, d.data());
  // Done before the ASSERT, which leaves the test on failure: the window then holds the current
  // handle whatever the result was.
  SetWindowWord(window_, kFormWindowWordRecord, rec);
  ASSERT_EQ(result, 1);
  // The call returns an id, while slots are reached by index, so the id is translated first.
  int i = index(1);
  FormView form(rec);
  ObjectSlot o = form.object(i);
  EXPECT_EQ(o.kind(), c.storedKind);
  EXPECT_EQ(FARTEXT(o.name()), std::string("Thing"));
  EXPECT_EQ(o.rect(), (RECT{20, 30, 120, 55}));
  EXPECT_EQ(o.eventMask(), c.eventMask);
  EXPECT_EQ(o.flags(), c.flags);
  EXPECT_EQ(o.i16(slot::kReserved34), -1);
  // Kinds without a block must have handle 0 in the slot, and the test ends here because there is
  // nothing to lock.
  if (c.blockSize == 0) {
    EXPECT_EQ(o.props(), 0);
    return;
  }
  ASSERT_NE(o.props(), 0);
  EXPECT_EQ(GlobalSize(o.props()), c.blockSize);
  platform::LockedBlock<const uint8_t> locked(o.props());
  const uint8_t* p = locked.get();
  EXPECT_EQ(getU32(p, style::kTextColor), c.textColor);
  EXPECT_EQ(getU16(p, style::kAlignment), c.alignment);
  EXPECT_EQ(getU16(p, style::kFillPattern), c.pattern);
  // Pen colour, pen width, back mode and font are the same for the kinds that have a block, so
  // they are literals here and not columns of the table.
  EXPECT_EQ(getU32(p, style::kPenColor), 0x00808080u);
  EXPECT_EQ(getI16(p, style::kPenWidth), 1);
  EXPECT_EQ(getI16(p, style::kBackMode), 1);
  LOGFONT font;
  readLogFont(p + style::kFont, &font);
  EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
  // 8 points are 8 * 96 / 72 = 10.67 pixels, cut to 10; at 1440 / 96 = 15 twips a pixel that gives
  // 150, not the 160 of an exact conversion. The minus sign makes it a character height, as in any
  // LOGFONT.
  EXPECT_EQ(font.lfHeight, -150);  // 8 points at 96 dots per inch, in twips
  // The style is a 32-bit value at offset 101, so it needs a block of at least 105 bytes. The
  // 88-byte blocks end before it, and their rows carry 0 to skip the read.
  if (c.windowStyle != 0) {
    EXPECT_EQ(getU32(p, control::kWindowStyle), c.windowStyle);
  }
}

// A COLORREF is 0x00bbggrr, so this is a dark blue.
constexpr COLORREF kDrawn = 0x00800000;
// The last two rows cover the fallback to kind 51. Among the rows with a block, 558 alone expects
// fill pattern 41, and 551 is the one row that expects a flag (2).
INSTANTIATE_TEST_SUITE_P(
    EveryKind, AddFromDescriptionTest,
    ::testing::Values(KindCase{51, 51, 88, 0, 0, 0, kDrawn, 0, 42}, KindCase{52, 52, 88, 0, 0, 0, kDrawn, 0, 42},
                      KindCase{53, 53, 88, 0, 0, 0, kDrawn, 0, 42}, KindCase{54, 54, 88, 0, 0, 0, kDrawn, 0, 42},
                      KindCase{57, 57, 88, 0, 0, 0, kDrawn, 0, 42},
                      KindCase{55, 55, 105, 0x40B100C4, 1, 0, 0, 32, 42},
                      KindCase{56, 56, 722, 0, 1, 0, 0, 32, 42},
                      KindCase{550, 550, 406, 0, 3, 0, 0, 32, 42},
                      KindCase{551, 551, 105, 0x40010000, 1, 2, 0, 32, 42},
                      KindCase{555, 555, 105, 0x40A10183, 1, 0, 0, 32, 42},
                      KindCase{556, 556, 105, 0x40210003, 1, 0, 0, 32, 42},
                      KindCase{557, 557, 105, 0x40010000, 1, 0, 0, 32, 42},
                      KindCase{560, 560, 105, 0x40B10080, 1, 0, 0, 32, 42},
                      KindCase{570, 570, 105, 0x40810000, 1, 0, 0, 32, 42},
                      KindCase{599, 599, 393, 0x40800000, 1, 0, 0, 32, 42},
                      KindCase{558, 558, 242, 0, 3, 0, kDrawn, 32, 41},
                      KindCase{500, 500, 0, 0, 1, 0, 0, 0, 0}, KindCase{559, 559, 0, 0, 0, 0, 0, 0, 0},
                      KindCase{580, 580, 0, 0, 0, 0, 0, 0, 0}, KindCase{58, 58, 0, 0, 0, 0, 0, 0, 0},
                      KindCase{50, 51, 88, 0, 0, 0, kDrawn, 0, 42}, KindCase{1234, 51, 88, 0, 0, 0, kDrawn, 0, 42}));

TEST_F(FormTest, BuildersFillTheKindSpecificDefaults) {
  WORD input = static_cast<WORD>(add(kKindInputBox, "in"));
  WORD table = static_cast<WORD>(add(kKindTable, "grid"));
  WORD field = static_cast<WORD>(add(kKindDataField, "field"));
  // The record is fetched after the three adds, since each of them may have replaced it.
  FormView form(record());
  // Returns the lock itself, so the block stays locked as long as the caller keeps the result.
  auto bytes = [&](WORD id) { return platform::LockedBlock<const uint8_t>(form.object(index(id)).props()); };
  platform::LockedBlock<const uint8_t> locked = bytes(input);
  const uint8_t* p = locked.get();
  EXPECT_EQ(getU16(p, control::kBorder), 1);
  EXPECT_EQ(getU16(p, input_box::kMaxLength), 255);
  EXPECT_EQ(getU16(p, input_box::kOldMaxLength), 255);
  EXPECT_EQ(getU32(p, input_box::kInputFlags), 0u);
  // Assigning a new lock gives up the previous block, so p has to be fetched again before the next
  // read.
  locked = bytes(table);
  p = locked.get();
  EXPECT_EQ(getU16(p, table::kRows), 10);
  EXPECT_EQ(getU16(p, table::kColumns), 10);
  // A column descriptor is 35 bytes: the width word at 0 and the title at 2. Entry 0 belongs to
  // the row numbers and is 40 wide; column 1 starts at 35 with title "A", column 10 at 350 with
  // title "J" and width 80.
  EXPECT_EQ(getU16(p, table::kColumnArray), 40);
  EXPECT_STREQ(reinterpret_cast<const char*>(p + table::kColumnArray + 35 + 2), "A");
  EXPECT_STREQ(reinterpret_cast<const char*>(p + table::kColumnArray + 10 * 35 + 2), "J");
  EXPECT_EQ(getU16(p, table::kColumnArray + 10 * 35), 80);
  locked = bytes(field);
  p = locked.get();
  EXPECT_EQ(getU16(p, data_field::kPlacement), 16);
  EXPECT_EQ(getU16(p, data_field::kValueType), kFieldText);
  EXPECT_EQ(getU32(p, data_field::kOptionFlags), 128u);
  EXPECT_EQ(getU16(p, data_field::kMaxLength), 255);
  EXPECT_EQ(getU32(p, data_field::kCaptionStyle + style::kFrameStyle), 0x0F010004u);
  EXPECT_EQ(getU32(p, data_field::kValueStyle + style::kFrameStyle), 0u);
  EXPECT_EQ(getU32(p, data_field::kValueStyle + style::kTextColor), 0u);
}

// One row for a generated data field: input type, decimals and date order go in; value type,
// option flags and the three format words are expected back.
struct FieldCase {
  DWORD inputType;
  WORD decimals;
  WORD dateOrder;
  WORD valueType;
  DWORD options;
  WORD format1, format2, format3;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << "input type 0x" << std::hex << c.inputType << std::dec << ", " << c.decimals << " decimals"; }

class GeneratedFieldTest : public FormTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(GeneratedFieldTest, InputTypeChoosesTheValueSettings) {
  const FieldCase& c = GetParam();
  // Set before the field is added, because the date format is chosen from the task's order at that
  // moment: orders 0, 1 and 2 give format3 4, 2 and 6.
  putU16(task().intl.bytes, intl_field::kDateOrder, c.dateOrder);
  HGLOBAL rec = record();
  int32_t id = ADDOBJECTRECORD(&rec, kKindDataField, "f", nullptr, POINT{0, 0}, POINT{80, 20}, c.inputType,
                               0x1234 /* low byte 0x34 */, c.decimals);
  ASSERT_EQ(id, 1);
  FormView form(rec);
  platform::LockedBlock<const uint8_t> locked(form.object(0).props());
  const uint8_t* p = locked.get();
  EXPECT_EQ(getU16(p, data_field::kValueType), c.valueType);
  // For doubles the decimals appear in the bits from 12 up: 2 decimals give 0x2000, 3 give 0x3000.
  // Dates carry 0x6000 although their decimals are 0.
  EXPECT_EQ(getU32(p, data_field::kOptionFlags), c.options);
  EXPECT_EQ(getU16(p, data_field::kFormat1), c.format1);
  EXPECT_EQ(getU16(p, data_field::kFormat2), c.format2);
  EXPECT_EQ(getU16(p, data_field::kFormat3), c.format3);
  EXPECT_EQ(getU16(p, data_field::kMaxLength), 0x34);
  // The value starts empty for its type.
  if (c.valueType == kFieldLong) {
    // The largest long stands for "empty", so a new field does not read as 0.
    EXPECT_EQ(getU32(p, data_field::kValue), 0x7FFFFFFFu);
  }
  if (c.valueType == kFieldDouble) {
    // Upper half of the largest finite double, which marks an empty double; the value is
    // little-endian, so this half lies at +4.
    EXPECT_EQ(getU32(p, data_field::kValue + 4), 0x7FEFFFFFu);
  }
}

// Input type 0x04 depends on the decimals: with 2 it becomes a double, with 0 a long.
INSTANTIATE_TEST_SUITE_P(InputTypes, GeneratedFieldTest,
                         ::testing::Values(FieldCase{0x04, 2, 0, kFieldDouble, 0x2000, 0, 2, 9},
                                           FieldCase{0x04, 0, 0, kFieldLong, 0, 0, 0, 0},
                                           FieldCase{0x08, 3, 0, kFieldDouble, 0x3000, 1, 3, 4},
                                           FieldCase{0x10, 0, 0, kFieldDate, 0x6000, 0, 0, 4},
                                           FieldCase{0x10, 0, 1, kFieldDate, 0x6000, 0, 0, 2},
                                           FieldCase{0x10, 0, 2, kFieldDate, 0x6000, 0, 0, 6},
                                           FieldCase{0x80, 0, 0, kFieldMasked, 0, 0, 0, 0},
                                           FieldCase{0x01, 0, 0, kFieldText, 128, 0, 0, 0}));

TEST_F(FormTest, GeneratedInputBoxKeepsTypeLengthDecimalsAndTemplate) {
  HGLOBAL rec = record();
  // Length and decimals keep their low byte only: 0x10F is stored as 0x0F and 0x102 as 0x02. The
  // input type 0x84 is stored whole.
  ASSERT_EQ(ADDOBJECTRECORD(&rec, kKindInputBox, "in", "99/99/99", POINT{0, 0}, POINT{80, 20}, 0x84, 0x10F, 0x102), 1);
  FormView form(rec);
  platform::LockedBlock<const uint8_t> locked(form.object(0).props());
  const uint8_t* p = locked.get();
  EXPECT_EQ(getU32(p, input_box::kInputFlags), 0x84u);
  EXPECT_EQ(getU16(p, input_box::kMaxLength), 0x0F);
  EXPECT_EQ(getU16(p, input_box::kDecimals), 0x02);
  EXPECT_STREQ(reinterpret_cast<const char*>(p + input_box::kTemplate), "99/99/99");
}

TEST_F(FormTest, DescriptionsAreCheckedBeforeUse) {
  DWORD base = GetDialogBaseUnits();
  // Size used when the description is refused: 12 base units wide and one high, so base units of 8
  // by 16 give 96 by 16.
  RECT fallback{0, 0, static_cast<int16_t>(12 * LOWORD(base)), static_cast<int16_t>(HIWORD(base))};
  struct Case {
    const char* signature;
    WORD size;
    bool used;
  };
  // The signature matches in either case but must have its exact length, and a size of 80 is
  // refused. A refused description still yields an object, only without the description's
  // rectangle and hidden flag.
  for (const Case& c : {Case{"object", 96, true}, Case{"OBJECT", 80, false}, Case{"OBJEC", 96, false},
                        Case{"OBJECTS", 96, false}}) {
    auto d = description(c.signature, c.size, "Described", kKindButton, RECT{5, 6, 25, 16}, 1);
    HGLOBAL rec = record();
    // Name and kind are given here and also differ in the description, which shows which side
    // wins.
    int32_t id = ADDOBJECTFROMDESCRIPTION(&rec, "Given", kKindEditBox, d.data(), nullptr);
    SetWindowWord(window_, kFormWindowWordRecord, rec);
    ASSERT_GT(id, 0) << c.signature;
    FormView form(rec);
    ObjectSlot o = form.object(index(static_cast<WORD>(id)));
    EXPECT_EQ(FARTEXT(o.name()), std::string("Given")) << "a given name wins";
    EXPECT_EQ(o.kind(), kKindEditBox) << "a given kind wins";
    EXPECT_EQ(o.rect(), (c.used ? RECT{5, 6, 25, 16} : fallback)) << c.signature << " " << c.size;
    EXPECT_EQ((o.flags() & kObjectHidden) != 0, c.used) << c.signature;
  }
  HGLOBAL none = 0;
  EXPECT_EQ(ADDOBJECTFROMDESCRIPTION(&none, "x", kKindButton, nullptr, nullptr), 0);
}

TEST_F(FormTest, CreateInWindowStoresTheGrownRecord) {
  for (int i = 0; i < 20; ++i) add(kKindButton, "b");
  auto d = description("OBJECT", 96, "Late", kKindListBox, RECT{1, 2, 3, 4}, 0);
  // The function gets only the window, so it must store a replaced record there itself; the lookup
  // below goes through the window again. The 21st object has id 21 and index 20, and "late" finds
  // "Late".
  EXPECT_EQ(CREATEOBJECTINWINDOW(window_, nullptr, 0, d.data()), 21);
  EXPECT_EQ(_FINDOBJECT(window_, "late", nullptr, nullptr), 20);
  EXPECT_EQ(CREATEOBJECTINWINDOW(0, "x", kKindButton, nullptr), 0);
}

TEST_F(FormTest, DesignerObjectsAreNamedAfterTheirIdAndStyledByTheDesigner) {
  for (int i = 0; i < 11; ++i) add(kKindButton, "b");
  // Ids are not reused: after 11 adds and one deletion 10 objects remain, yet the next one is
  // FID12.
  DELETEOBJECTBYID(window_, 5);
  task().designer.fillColor = 0x00123456;
  task().designer.penWidth = 0;
  HGLOBAL rec = record();
  int16_t i = ADDOBJECTWITHDEFAULTS(&rec, 1, kKindEllipse, POINT{0, 0}, POINT{10, 10});
  ASSERT_GE(i, 0);
  EXPECT_EQ(nameAt(i), "FID12");
  FormView form(rec);
  platform::LockedBlock<const uint8_t> locked(form.object(i).props());
  const uint8_t* p = locked.get();
  EXPECT_EQ(getU32(p, style::kFillColor), 0x00123456u);
  EXPECT_EQ(getI16(p, style::kPenStyle), 5);  // no pen without a width
}

TEST_F(FormTest, GroupSelectionAroundNothingIsNotAdded) {
  add(kKindButton, "far", RECT{300, 300, 340, 320});
  HGLOBAL rec = record();
  // The button at 300,300 lies outside the 100 by 100 area, so the selection has no members. The
  // refusal must also leave the last id at 1.
  EXPECT_EQ(ADDOBJECTWITHDEFAULTS(&rec, 1, kKindGroupSelect, POINT{0, 0}, POINT{100, 100}), -1);
  FormView form(rec);
  EXPECT_EQ(form.count(), 1);
  EXPECT_EQ(form.lastId(), 1);
}

}  // namespace
