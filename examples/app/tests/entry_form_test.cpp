// The example's data-entry form end to end, headless: the main form's "Data entry" button opens
// it; its custom control objects are PLTDLL's date edit, money edit and spin button; a typed date
// and amount show in their formats, the spin's arrows step the quantity through the form's
// script, and Show puts all three in the status box; a picture of the form is written beside the
// example.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "example_form_fixture.h"

namespace {

using peltra_testing::buildPath;

class EntryFormTest : public peltra_testing::ExampleFormTest {
 protected:
  // Clicks at a point given from the object's top-left corner.
  static void clickAt(HWND form, const char* name, int dx, int dy) {
    RECT r;
    GetWindowRect(box(form, name), &r);
    PltTestClick(r.left + dx, r.top + dy);
    PltPumpUntilIdle();
  }
  static void press(std::initializer_list<int> keys) {
    for (int key : keys) {
      PltTestKey(key, TRUE);
      PltTestKey(key, FALSE);
    }
    PltPumpUntilIdle();
  }
  static std::string className(HWND window) {
    char buffer[32] = {};
    GetClassName(window, buffer, sizeof buffer);
    return buffer;
  }
};

TEST_F(EntryFormTest, TypedEditsAndTheSpinReachTheFormsScript) {
  HWND form = openFrom("EntryForm");
  ASSERT_NE(form, 0);
  EXPECT_EQ(className(box(form, "Due")), "KXDate");
  EXPECT_EQ(className(box(form, "Amount")), "KXFloat");
  EXPECT_EQ(className(box(form, "Step")), "KXSpinBtn");

  clickAt(form, "Due", 4, 10);
  PltTestType("12242026");
  PltPumpUntilIdle();
  EXPECT_EQ(text(form, "Due"), "12/24/2026");
  clickAt(form, "Amount", 136, 10);
  press({VK_HOME, VK_RIGHT});  // past the currency symbol, where digits are inserted
  PltTestType("1234.5");
  PltPumpUntilIdle();
  EXPECT_EQ(text(form, "Amount"), "$1,234.50");

  clickAt(form, "Step", 8, 5);  // the upper arrow
  clickAt(form, "Step", 8, 5);
  EXPECT_EQ(text(form, "Quantity"), "3");
  clickAt(form, "Step", 8, 25);  // the lower arrow
  EXPECT_EQ(text(form, "Quantity"), "2");

  click(form, "Show");
  EXPECT_EQ(text(form, "Status"), "Due 12/24/2026: 2 x $1,234.50");
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/entry_form.png").c_str()));
}

}  // namespace
