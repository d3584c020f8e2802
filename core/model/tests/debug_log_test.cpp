// The debug log of unknown object names: written only in a test run of the designer host with the
// "Debug" setting on, its header once per task, the edited file named for a test copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/debug_log.h"
#include "model/host_interface.h"
#include "model/shared_routines.h"
#include "model_test_support.h"

namespace {

using namespace plt;
using plt::testing::FormTest;

class DebugLogTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    _SETINSTANCE(PltProgramInstance());
    _SETINFILE("C:\\FORMS\\ORDERS.PLT");
    task().settings.debug = 1;
    MODULEDIRFILE(window_, "PLTDEBUG.LOG", path_);
    DosDelete(path_);
  }
  void TearDown() override {
    DosDelete(path_);
    FormTest::TearDown();
  }
  std::string logText() const {
    HFILE file = _lopen(path_, READ);
    if (file == HFILE_ERROR) return "<no file>";
    char buffer[1024] = {};
    _lread(file, buffer, sizeof buffer - 1);
    _lclose(file);
    return buffer;
  }
  char path_[300] = {};
};

TEST_F(DebugLogTest, UnknownNamesAreLoggedInATestRunOnly) {
  PLTDATETIME when{1998, 3, 5, 0, 14, 5, 0, 0};
  PltClockFix(&when, 0);
  putU16(task().intl.bytes, intl_field::kDateOrder, 1);
  task().intl.bytes[intl_field::kDateSeparator] = '.';
  task().intl.bytes[intl_field::kTimeSeparator] = ':';
  std::strcpy(reinterpret_cast<char*>(task().intl.bytes + intl_field::kPmText), "pm");

  EXPECT_EQ(_FINDOBJECT(window_, "Missing", nullptr, nullptr), -1);
  // A text longer than every name is still looked for, and logged.
  EXPECT_EQ(_FINDOBJECT(window_, "SELECT * FROM t", nullptr, nullptr), -1);
  EXPECT_EQ(_FINDOBJECT(window_, "", nullptr, nullptr), -1);  // an empty name is not logged
  EXPECT_EQ(_FINDOBJECT(window_, std::string(71, 'n').c_str(), nullptr, nullptr), -1);  // nor a long one
  EXPECT_EQ(LOGUNKNOWNOBJECT(window_, kLogSqlText, "SELECT 1"), 1);
  PltClockRelease();
  EXPECT_EQ(logText(),
            "Debug log of 05.03.98 02:05pm\r\nObject Missing not found in C:\\FORMS\\ORDERS.PLT\r\n"
            "Object SELECT * FROM t not found in C:\\FORMS\\ORDERS.PLT\r\nSQL text: SELECT 1\r\n");

  DosDelete(path_);
  task().run.runMode = 0;  // designing, no test run
  EXPECT_EQ(LOGUNKNOWNOBJECT(window_, kLogUnknownObject, "Other"), 0);
  task().run.runMode = 1;
  task().settings.debug = 0;
  EXPECT_EQ(LOGUNKNOWNOBJECT(window_, kLogUnknownObject, "Other"), 1);
  EXPECT_EQ(logText(), "<no file>");
}

}  // namespace
