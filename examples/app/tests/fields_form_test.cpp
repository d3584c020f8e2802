// The example's data field form end to end, headless: the main form's Data fields button opens it;
// each field is clicked and typed into, Tab and Enter store the typed values, which the form then
// draws formatted by the field's own format; a picture of the form is written beside the example.
#include <gtest/gtest.h>

#include <string>

#include "example_form_fixture.h"
#include "model/data_field_values.h"

namespace peltra_testing {
namespace {

class FieldsFormTest : public ExampleFormTest {
 protected:
  HGLOBAL field(const char* name) const {
    return FormView(formOfWindow(form_)).object(_FINDOBJECT(form_, name, nullptr, nullptr)).props();
  }
  static void press(int vk) {
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    PltPumpUntilIdle();
  }
  HWND form_ = 0;
};

TEST_F(FieldsFormTest, TypedValuesAreStoredAndShownFormatted) {
  form_ = openFrom("FieldsForm");
  ASSERT_NE(form_, 0);
  click(form_, "Quantity");
  PltTestType("1250");
  press(VK_TAB);
  PltTestType("3.5");
  press(VK_TAB);
  PltTestType("12/24/2026");
  press(VK_TAB);
  PltTestType("9:30");
  press(VK_TAB);
  PltTestType("smith");
  press(VK_RETURN);
  EXPECT_EQ(fieldValueText(field("Quantity"), true), "1,250");
  EXPECT_EQ(fieldValueText(field("Price"), true), "3.50");
  // The date is shown in the order it was typed in, which the form names.
  EXPECT_EQ(fieldValueText(field("Delivery"), true), "12/24/2026");
  EXPECT_EQ(fieldValueText(field("Delivery"), false), "12/24/2026");
  EXPECT_EQ(text(form_, "DeliveryOrder"), "month/day/year");
  EXPECT_EQ(fieldValueText(field("At"), true), "09:30");
  EXPECT_EQ(fieldValueText(field("Customer"), true), "SMITH");
  // Escape in a field keeps its value.
  click(form_, "Quantity");
  PltTestType("7");
  press(VK_ESCAPE);
  EXPECT_EQ(fieldValueText(field("Quantity"), false), "1250");
  press(VK_END);  // the editor's text unselected, for the picture
  EXPECT_TRUE(PltWriteWindowPNG(form_, buildPath("examples/fields_form.png").c_str()));
}

}  // namespace
}  // namespace peltra_testing
