// A data field deleted while the user types in it: the shared editor does not stay over the empty
// spot, and what it held is stored in no field, neither at once nor when the focus moves on.
#include <gtest/gtest.h>

#include "model/data_field_values.h"
#include "plt_script_api.h"
#include "running_test_support.h"

namespace plt::testing {
namespace {

class FieldEditorReleaseTest : public RunningFormTest {};

TEST_F(FieldEditorReleaseTest, DeletingTheEditedFieldHidesAndDetachesTheEditor) {
  writeForm("FIELDS", "Fields",
            {{kKindDataField, "Amount", RECT{20, 20, 220, 70}},
             {kKindDataField, "Name", RECT{20, 90, 220, 140}},
             {kKindButton, "Other", RECT{240, 20, 340, 50}}});
  HWND form = open("FIELDS");
  ASSERT_NE(form, 0);
  clickObject(form, "Amount");
  HWND editor = GetFocus();
  ASSERT_NE(editor, form);
  ASSERT_EQ(GetDlgCtrlID(editor), idOf(form, "Amount"));
  PltTestType("typed");
  PltPumpUntilIdle();
  ASSERT_EQ(titleOf(editor), "typed");
  ASSERT_EQ(_PLOBJDELETE(form, "Amount"), 1);
  PltPumpUntilIdle();
  EXPECT_FALSE(IsWindowVisible(editor));
  EXPECT_NE(GetFocus(), editor);
  EXPECT_EQ(GetDlgCtrlID(editor), 0) << "the editor names no object";
  // Typing goes nowhere near the hidden editor; the next field edits its own value.
  PltTestType("more");
  clickObject(form, "Name");
  HWND next = GetFocus();
  ASSERT_TRUE(IsWindow(next));
  EXPECT_EQ(GetDlgCtrlID(next), idOf(form, "Name"));
  EXPECT_EQ(titleOf(next), "");
  clickObject(form, "Other");
  FormView view(formOfWindow(form));
  EXPECT_EQ(fieldValueText(view.object(indexOf(form, "Name")).props(), false), "");
}

}  // namespace
}  // namespace plt::testing
