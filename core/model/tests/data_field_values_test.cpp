// Data field values per type: texts parsed into the typed value and shown again, plain and
// formatted, by the task's [intl] settings (date order and separators), with the empty values of
// each type for empty, invalid and out-of-range input.
#include <gtest/gtest.h>

#include <string>

#include "kernel/locked_block.h"
#include "model/data_field_values.h"
#include "model/intl_records.h"
#include "model/le_bytes.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {
namespace {

// One row: the field's type and format words, the text typed in, and the text expected back
// without and with formatting.
struct FieldCase {
  const char* name;
  WORD type;
  WORD format1, format2, format3;
  const char* input;
  const char* plain;
  const char* formatted;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldValues : public ::testing::TestWithParam<FieldCase> {
 protected:
  void SetUp() override {
    task().intl.bytes[intl_field::kDateOrder] = 1;  // day-month-year
    task().intl.bytes[intl_field::kDateSeparator] = '.';
    task().intl.bytes[intl_field::kTimeSeparator] = ':';
    // Zeroed, so the record starts without any texts to free.
    record_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, data_field::kSize);
  }
  void TearDown() override {
    // Must come before GlobalFree, since the texts are reached through the record.
    freeDataFieldTexts(record_);
    GlobalFree(record_);
  }
  // Prepares the record in a fixed order: the type, then the empty value, which depends on the
  // type, then the format words.
  void setWords(const FieldCase& c) {
    platform::LockedBlock<uint8_t> recordLock(record_);
    uint8_t* p = recordLock.get();
    putU16(p, data_field::kValueType, c.type);
    // setEmptyFieldValue takes the handle and works on the block itself, so the lock is given up
    // first. The block is moveable, hence the new lock and the new p afterwards.
    recordLock.unlock();
    setEmptyFieldValue(record_);
    recordLock = platform::LockedBlock<uint8_t>(record_);
    p = recordLock.get();
    putU16(p, data_field::kFormat1, c.format1);
    putU16(p, data_field::kFormat2, c.format2);
    putU16(p, data_field::kFormat3, c.format3);
    recordLock.unlock();
  }
  // Built with the fixture, before SetUp, and destroyed after TearDown, so task() is valid in
  // both.
  TaskScope scope_;
  HGLOBAL record_ = 0;
};

TEST_P(FieldValues, ParsedAndShown) {
  const FieldCase& c = GetParam();
  setWords(c);
  // The last argument false means the text is parsed into the typed value; true would only replace
  // what is shown.
  storeFieldText(record_, c.input, false);
  EXPECT_EQ(fieldValueText(record_, false), c.plain);
  EXPECT_EQ(fieldValueText(record_, true), c.formatted);
  // Storing a plain text again changes nothing.
  if (c.plain[0] != '\0') EXPECT_FALSE(storeFieldText(record_, c.plain, false));
}

// 2147483647 is itself the mark of an empty long, so typing it shows nothing, just like
// 2147483648, which is out of range. A time's plain text is in 12-hour form whatever the format:
// 17:05 gives "05:05 PM" plain and "17:05:00" with format3 1. Capitals change the plain text too,
// while the password format masks only the formatted one.
INSTANTIATE_TEST_SUITE_P(
    Types, FieldValues,
    ::testing::Values(
        FieldCase{"text in capitals", kFieldText, 0, 0, 2, "smith", "SMITH", "SMITH"},
        FieldCase{"password text", kFieldText, 4, 0, 0, "abc", "abc", "###"},
        FieldCase{"masked text", kFieldMasked, 0, 0, 0, "(555)123-4567", "(555)123-4567", "(555)123-4567"},
        FieldCase{"long", kFieldLong, 0, 0, 1, "-2147483647", "-2147483647", "-2,147,483,647"},
        FieldCase{"long above the range", kFieldLong, 0, 0, 0, "2147483648", "", ""},
        FieldCase{"long below the range", kFieldLong, 0, 0, 0, "-2147483649", "", ""},
        FieldCase{"long with the empty pattern", kFieldLong, 0, 0, 0, "2147483647", "", ""},
        FieldCase{"double", kFieldDouble, 0, 0, 4, "1234.5", "1234.5", "1,234.50"},
        FieldCase{"empty double", kFieldDouble, 0, 0, 0, "", "", ""},
        FieldCase{"date by the day-month-year order", kFieldDate, 0, 0, 3, "24.12.2026", "24.12.2026", "24.12.2026"},
        FieldCase{"invalid date shows nothing", kFieldDate, 0, 0, 3, "31.02.2026", "", ""},
        FieldCase{"time with one hour digit", kFieldTime, 0, 0, 3, "9:15", "09:15 AM", "09:15"},
        FieldCase{"time with seconds, 24 hours", kFieldTime, 0, 0, 1, "17:05", "05:05 PM", "17:05:00"},
        FieldCase{"empty time", kFieldTime, 0, 0, 1, "", "", ""}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(FieldValues, ShownTextReplacesTheValueUntilTheNextStore) {
  // A TEST_F has no parameter, so the row is built by hand; only its type and format words are
  // used.
  setWords(FieldCase{"", kFieldLong, 0, 0, 0, "", "", ""});
  storeFieldText(record_, "42", false);
  EXPECT_TRUE(storeFieldText(record_, "forty-two", true));
  // The result reports a change, so the same shown text a second time gives false.
  EXPECT_FALSE(storeFieldText(record_, "forty-two", true));
  EXPECT_EQ(fieldValueText(record_, true), "forty-two");
  EXPECT_EQ(fieldValueText(record_, false), "42");
  EXPECT_TRUE(storeFieldText(record_, "42", false));  // the value is equal, the shown text goes
  EXPECT_EQ(fieldValueText(record_, true), "42");
}

// TEXTTOFIELDVALUE as an outside caller uses it, without a selected state: the far-heap text it
// takes over is freed whether it was read or not.
TEST(FieldValueEntry, TakesOverTheTextAndStoresTheValueOrTheEmptyValue) {
  HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, data_field::kSize);
  // One byte short of the layout, the largest size that must still be refused.
  HGLOBAL shortBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, data_field::kSize - 1);
  // Locks just for the read, so the block is unlocked again before the next call.
  auto value = [record] {
    platform::LockedBlock<uint8_t> recordLock(record);
    uint8_t* p = recordLock.get();
    DWORD v = getU32(p, data_field::kValue);
    return v;
  };
  platform::LockedBlock<uint8_t> recordLock(record);
  uint8_t* p = recordLock.get();
  putU16(p, data_field::kValueType, kFieldLong);
  recordLock.unlock();

  DWORD text = _OPTILSTRCPY(0, "1250");
  ASSERT_NE(FarToPointer(text), nullptr);
  EXPECT_EQ(TEXTTOFIELDVALUE(record, text, 0), 1);
  EXPECT_EQ(value(), 1250u);
  // The handle no longer resolves, which shows that the call freed the text.
  EXPECT_EQ(FarToPointer(text), nullptr);
  // Text 0 stores the empty value. The first call changes 1250 to empty and returns 1; the second
  // finds it already empty and returns 0.
  EXPECT_EQ(TEXTTOFIELDVALUE(record, 0, 0), 1);
  EXPECT_EQ(value(), 0x7FFFFFFFu);
  EXPECT_EQ(TEXTTOFIELDVALUE(record, 0, 0), 0);

  text = _OPTILSTRCPY(0, "7");
  // The block is refused, but the text was handed over all the same and must be gone afterwards.
  EXPECT_EQ(TEXTTOFIELDVALUE(shortBlock, text, 0), 0);
  EXPECT_EQ(FarToPointer(text), nullptr);
  GlobalFree(shortBlock);
  GlobalFree(record);
}

}  // namespace
}  // namespace plt
