// Shared named values: set and get by name without regard to case, types kept apart, records by
// size, growth, the two forms of one task sharing the table, another task not seeing it, and the
// release with the last running form.
#include <cstring>

#include "model/le_bytes.h"
#include "script/script_state.h"
#include "script/shared_values.h"
#include "script_test_support.h"

namespace {

using namespace plt;
using namespace plt::script;
using namespace plt::script::testing;

// Checks the named values both by calling their functions directly and by running scripts that use
// the built-ins. Setting gives 0 for a new name, 1 for one that was there and -1 for a record
// range outside its block. Getting gives 1 when found, 0 when the name is missing and -1 when the
// stored type or record size differs. The fixture's TearDown releases the script resources, and
// the names with them, so a test starts with an empty table.
class SharedValuesTest : public ScriptTest {};

TEST_F(SharedValuesTest, TextsAndNumbersByNameWithoutRegardToCase) {
  char text[256];
  double number = -1;
  EXPECT_EQ(plt::script::setSharedText("Total", "12"), 0);
  EXPECT_EQ(plt::script::setSharedText("TOTAL", "13"), 1);
  EXPECT_EQ(plt::script::getSharedText("total", text), 1);
  EXPECT_STREQ(text, "13");
  EXPECT_EQ(plt::script::getSharedNumber("total", &number), -1);  // a text is no number
  // The -1 put there beforehand is overwritten: a read of the wrong type leaves 0.0, or an empty
  // string for a text.
  EXPECT_EQ(number, 0.0);
  EXPECT_EQ(plt::script::setSharedNumber("Count", 7), 0);
  EXPECT_EQ(plt::script::getSharedNumber("COUNT", &number), 1);
  EXPECT_EQ(number, 7.0);
  EXPECT_EQ(plt::script::getSharedText("count", text), -1);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(plt::script::getSharedText("missing", text), 0);
}

TEST_F(SharedValuesTest, OverlongNamesAndTextsAreCutToFit) {
  std::string longName(40, 'n'), longText(400, 't');
  char text[256];
  EXPECT_EQ(plt::script::setSharedText(longName.c_str(), longText.c_str()), 0);
  // Nothing past the 21st character of a name counts, so 21 letters find what was stored under 40.
  // The text keeps 255 characters, which with the closing zero fill the buffer.
  EXPECT_EQ(plt::script::getSharedText(std::string(21, 'n').c_str(), text), 1);
  EXPECT_EQ(std::strlen(text), 255u);
}

TEST_F(SharedValuesTest, RecordsCopyByTheSmallerSize) {
  uint8_t bytes[32];
  // Each byte holds its offset plus 1, so a copied byte tells where it came from and an untouched
  // target byte stays 0.
  for (int i = 0; i < 32; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  VariableBlock block(bytes, sizeof bytes);
  EXPECT_EQ(plt::script::setSharedRecord(block, 0, 12, "Rec"), 0);
  EXPECT_EQ(plt::script::setSharedRecord(block, 20, 8, "Small"), 0);
  uint8_t target[32] = {};
  VariableBlock into(target, sizeof target);
  EXPECT_EQ(plt::script::getSharedRecord(into, 0, 10, "rec"), -1);  // stored with 12: 10 copied
  EXPECT_EQ(target[9], 10);
  EXPECT_EQ(target[10], 0);
  EXPECT_EQ(plt::script::getSharedRecord(into, 16, 10, "small"), -1);  // stored with 8: 8 copied
  EXPECT_EQ(target[16 + 7], 28);
  EXPECT_EQ(target[16 + 8], 0);
  EXPECT_EQ(plt::script::getSharedRecord(into, 0, 12, "REC"), 1);
  EXPECT_EQ(plt::script::getSharedRecord(into, 0, 12, "missing"), 0);
  EXPECT_EQ(plt::script::setSharedRecord(block, 30, 8, "Outside"), -1);  // the range leaves the block
  EXPECT_EQ(plt::script::setSharedText("Rec", "now a text"), 1);     // its record block is freed
  EXPECT_EQ(plt::script::getSharedRecord(into, 0, 12, "Rec"), -1);
}

TEST_F(SharedValuesTest, SixthNameGrowsTheTableAndKeepsTheFirstFive) {
  for (int i = 0; i < 6; ++i) EXPECT_EQ(plt::script::setSharedNumber(("v" + std::to_string(i)).c_str(), i), 0);
  EXPECT_EQ(scriptState().sharedValueCapacity, 10);
  for (int i = 0; i < 6; ++i) {
    double v = -1;
    EXPECT_EQ(plt::script::getSharedNumber(("V" + std::to_string(i)).c_str(), &v), 1);
    EXPECT_EQ(v, i);
  }
}

TEST_F(SharedValuesTest, TwoFormsOfOneTaskShareAndAnotherTaskDoesNot) {
  std::string path = library("SHARE.PLX", R"(
.vars
  ret: long
.proc Put 0
  popl ret
  pushs ="Name"
  pushs ="from form one"
  call SetString
  pushs ="Amount"
  pushl #7
  call SetVal
  pushl ret
  ret
.proc Take 0
  popl ret
  pushs ="NAME"
  call GetString$
  pushs ="amount"
  call GetVal
  pushl ret
  ret
)");
  auto put = call(path, "Put");
  ASSERT_EQ(put.size(), 2u);
  EXPECT_EQ(put[0].number, 0);
  HWND second = makeRunningFormWindow();
  // call() runs its procedure with window_ as the form, so the second form takes its place for one
  // run. The swap back leaves the first form to TearDown and the second to this test.
  std::swap(second, window_);
  auto taken = call(path, "Take");
  std::swap(second, window_);
  destroyRunningFormWindow(second);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].text, "from form one");
  EXPECT_EQ(taken[1].type, kTypeDouble);
  EXPECT_EQ(taken[1].real, 7.0);

  HTASK first = GetCurrentTask();
  HTASK other = PltCreateTask();
  PltSetCurrentTask(other);
  {
    // The inner braces end this scope while the other task is still current, before the switch
    // back and the end of that task.
    TaskScope otherScope;
    char text[256];
    EXPECT_EQ(plt::script::getSharedText("Name", text), 0);
  }
  PltSetCurrentTask(first);
  PltEndTask(other);

  RELEASESCRIPTRESOURCES();  // the task's last running form closed
  char text[256];
  EXPECT_EQ(plt::script::getSharedText("Name", text), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(SharedValuesTest, RecordsThroughTheRecordReferenceStack) {
  // The constant is written with = because an operand holds at most 65535. Both records have the 4
  // bytes of a long, so the values left are 0 for the new name, 1 for a match in size and the
  // number copied into back.
  std::string path = library("RECS.PLX", R"(
.vars
  ret: long
  rec: long
  back: long
.proc T 0
  popl ret
  pushl =1234567
  popl rec
  pushs ="R"
  pushi 4
  pushr rec
  call SetRecord
  pushs ="r"
  pushi 4
  pushr back
  call GetRecord
  pushl back
  pushl ret
  ret
)");
  auto left = call(path, "T");
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0].number, 0);
  EXPECT_EQ(left[1].number, 1);
  EXPECT_EQ(left[2].number, 1234567);
}

}  // namespace
