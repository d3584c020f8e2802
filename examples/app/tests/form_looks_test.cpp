// How the example's forms look and take the keyboard when they open, headless: the first object of
// the tab order has the focus, the one-line status boxes show their text whole, and a data field's
// editor covers the value it edits and goes when the focus leaves it; minimised forms show their icons
// and titles whole. The pictures are compared with
// golden images (golden/*.png; PELTRA_UPDATE_GOLDEN=1 writes them anew, to be looked at).
#include <gtest/gtest.h>

#include "example_form_fixture.h"
#include "golden_image.h"
#include "user/testapi.h"

namespace peltra_testing {
namespace {

// Pixels that may differ (glyph rendering details) in a whole form.
constexpr LONG kFormTolerance = 300;

void press(int vk) {
  PltTestKey(vk, TRUE);
  PltTestKey(vk, FALSE);
  PltPumpUntilIdle();
}

class FormLooksTest : public ExampleFormTest {
 protected:
  static void expectGolden(HWND form, const char* name) {
    expectGoldenWindow(form, (std::string("examples/app/tests/golden/") + name + ".png").c_str(), kFormTolerance);
  }
};

TEST_F(FormLooksTest, AnOpenedFormGivesTheFocusToItsFirstObject) {
  // The main form: its greeting box first, then Tab reaches the Hello button and Space presses it.
  EXPECT_EQ(GetFocus(), box(main_, "Greeting"));
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), box(main_, "Hello"));
  press(VK_SPACE);
  EXPECT_EQ(text(main_, "Greeting"), "Hello from the script!");
  // A popup form: its first input box.
  HWND customers = openFrom("Customers");
  ASSERT_NE(customers, 0);
  EXPECT_EQ(GetFocus(), box(customers, "Name"));
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), box(customers, "City"));
}

// The status line, a box one line high with a horizontal bar asked for, shows its line whole.
TEST_F(FormLooksTest, AOneLineStatusBoxShowsItsTextWhole) {
  HWND customers = openFrom("Customers");
  ASSERT_NE(customers, 0);
  EXPECT_EQ(text(customers, "Status"), "First customer: record 2");
  expectGolden(customers, "customers");
}

// The editor lies over the value it edits, leaving nothing of the painted value beside it, and goes
// when Tab leaves the last field for the Close button.
TEST_F(FormLooksTest, ADataFieldEditorCoversItsValueAndGoesWithTheFocus) {
  HWND fields = openFrom("FieldsForm");
  ASSERT_NE(fields, 0);
  click(fields, "Quantity");
  PltTestType("1250");
  press(VK_TAB);
  click(fields, "Quantity");
  HWND editor = GetFocus();
  ASSERT_NE(editor, fields);
  EXPECT_TRUE(IsWindowVisible(editor));
  expectGolden(fields, "fields_editing");
  click(fields, "Customer");
  PltTestType("smith");
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), box(fields, "Close"));
  EXPECT_FALSE(IsWindowVisible(editor));
  expectGolden(fields, "fields_left");
}

// Minimised, the forms show their icons alone, none of their boxes drawn over them, and their titles
// whole: wrapped under the icon and on the screen.
TEST_F(FormLooksTest, MinimisedFormsShowTheirIconsAndWholeTitles) {
  HWND customers = openFrom("Customers");
  ASSERT_NE(customers, 0);
  ShowWindow(customers, SW_SHOWMINIMIZED);
  ShowWindow(main_, SW_SHOWMINIMIZED);
  PltPumpUntilIdle();
  expectGolden(GetDesktopWindow(), "minimised_forms");
}

}  // namespace
}  // namespace peltra_testing
