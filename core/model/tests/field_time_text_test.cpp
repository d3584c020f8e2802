// Times typed into a data field of the time type: texts with the separator at their fixed
// positions, three or four digits without it, markers of the 12-hour clock, and what is no time
// at all, which leaves the field empty. Shown on the 24-hour clock with seconds.
#include <gtest/gtest.h>

#include <cstring>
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

struct TimeCase {
  const char* typed;
  const char* shown;  // "" for a refused text
};
void PrintTo(const TimeCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class FieldTimeTexts : public ::testing::TestWithParam<TimeCase> {
 protected:
  void SetUp() override {
    task().intl.bytes[intl_field::kTimeSeparator] = ':';
    std::strcpy(task().intlInfo.s1159, "vorm");
    std::strcpy(task().intlInfo.s2359, "nachm");
    record_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, data_field::kSize);
    platform::LockedBlock<uint8_t> recordLock(record_);
    uint8_t* p = recordLock.get();
    putU16(p, data_field::kValueType, kFieldTime);
    recordLock.unlock();
    setEmptyFieldValue(record_);
    recordLock = platform::LockedBlock<uint8_t>(record_);
    p = recordLock.get();
    putU16(p, data_field::kFormat3, 1);  // 24-hour clock with seconds
    recordLock.unlock();
  }
  void TearDown() override {
    freeDataFieldTexts(record_);
    GlobalFree(record_);
  }
  TaskScope scope_;
  HGLOBAL record_ = 0;
};

TEST_P(FieldTimeTexts, ReadAsTyped) {
  const TimeCase& c = GetParam();
  storeFieldText(record_, "08:00", false);  // a refused text must not keep this either
  storeFieldText(record_, c.typed, false);
  EXPECT_EQ(fieldValueText(record_, true), c.shown) << '"' << c.typed << '"';
  // The plain text the editor starts from (12-hour clock, no seconds) reads back as the same time.
  const std::string plain = fieldValueText(record_, false);
  if (!plain.empty() && std::string(c.shown).ends_with(":00")) {
    EXPECT_FALSE(storeFieldText(record_, plain, false)) << plain;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FieldTimeTexts,
    ::testing::Values(TimeCase{"9:45", "09:45:00"}, TimeCase{"09:45", "09:45:00"}, TimeCase{"23:59:58", "23:59:58"},
                      TimeCase{" 7:05 ", "07:05:00"}, TimeCase{"0945", "09:45:00"}, TimeCase{"1230", "12:30:00"},
                      TimeCase{"945", "09:45:00"}, TimeCase{"0000", "00:00:00"}, TimeCase{"094530", ""},
                      TimeCase{"45", ""}, TimeCase{"12345", ""}, TimeCase{"24:00", ""}, TimeCase{"2400", ""},
                      TimeCase{"09:60", ""}, TimeCase{"0960", ""}, TimeCase{"09:45:60", ""}, TimeCase{"9:5", ""},
                      TimeCase{"09-45", ""}, TimeCase{"ab", ""}, TimeCase{"9:45x", ""}, TimeCase{"9:45pm", "21:45:00"},
                      TimeCase{"9:45 PM", "21:45:00"}, TimeCase{"945p", "21:45:00"}, TimeCase{"12:10 am", "00:10:00"},
                      TimeCase{"12:10 pm", "12:10:00"}, TimeCase{"0915 A", "09:15:00"},
                      TimeCase{"3:20 nachm", "15:20:00"}, TimeCase{"13:00 pm", ""}, TimeCase{"9:45 pmx", ""}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace plt
