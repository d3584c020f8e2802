// The debug log of a test run names the running form in which an object name was not found, not
// the file the host last named as its input.
#include "model/debug_log.h"
#include "model/shared_routines.h"
#include "running_test_support.h"

namespace plt::testing {
namespace {

TEST_F(RunningFormTest, DebugLogNamesTheRunningFormOfTheMissingObject) {
  writeForm("ORDERS", "Orders", {{kKindButton, "Send", RECT{20, 20, 120, 50}}});
  HWND form = open("ORDERS");
  ASSERT_NE(form, 0);
  _SETINFILE(dosPath("OTHER.PLT").c_str());
  char path[300];
  MODULEDIRFILE(form, "PLTDEBUG.LOG", path);
  DosDelete(path);
  task().run.editMode = 1;  // a test run in the designer host
  task().settings.debug = 1;
  EXPECT_EQ(LOGUNKNOWNOBJECT(form, kLogUnknownObject, "Missing"), 1);
  task().run.editMode = 0;
  task().settings.debug = 0;
  HFILE file = _lopen(path, READ);
  ASSERT_NE(file, HFILE_ERROR);
  char text[1024] = {};
  _lread(file, text, sizeof text - 1);
  _lclose(file);
  DosDelete(path);
  EXPECT_NE(std::string(text).find("Object Missing not found in " + dosPath("ORDERS.PLT")), std::string::npos) << text;
}

}  // namespace
}  // namespace plt::testing
