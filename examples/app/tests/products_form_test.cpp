// The example's products form end to end, headless: the main form's Products button opens it, its
// load event fills the table from PRODUCTS.TXT, a click on a row shows it in the boxes named like
// the columns, Store writes a changed box back into the row, and a cell edited in place stores
// on Enter; a picture of the form is written beside the example.
#include <gtest/gtest.h>

#include <string>

#include "example_form_fixture.h"
#include "forms/objects/table_window.h"
#include "model/object_data.h"
#include "model/table_cells.h"
#include "model/table_props.h"

using namespace plt::forms;

namespace peltra_testing {
namespace {

class ProductsFormTest : public ExampleFormTest {
 protected:
  static void clickAt(HWND window, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(window, &p);
    PltTestClick(p.x, p.y);
    PltPumpUntilIdle();
  }
  std::string cell(int row, int column) const {
    char buffer[256];
    TABLEGETCELLTEXT(form_, _FINDOBJECT(form_, "Products", nullptr, nullptr), MAKELONG(row, column), buffer,
                     sizeof buffer);
    return buffer;
  }
  // The text a drawn object shows (its data).
  std::string shown(const char* name) const {
    char buffer[300] = {};
    GETOBJECTDATATEXTINTO(form_, _FINDOBJECT(form_, name, nullptr, nullptr), buffer, sizeof buffer);
    return buffer;
  }
  HWND form_ = 0;
};

TEST_F(ProductsFormTest, TableFromTheTextFileShowsAndTakesBackARow) {
  form_ = openFrom("ProductsForm");
  ASSERT_NE(form_, 0);
  HWND table = box(form_, "Products");
  ASSERT_NE(table, 0);
  // Filled from PRODUCTS.TXT when the form loaded.
  EXPECT_EQ(cell(0, 1), "Product");
  EXPECT_EQ(cell(2, 1), "Pears");
  EXPECT_EQ(cell(3, 3), "8");  // the colour code is not part of the text
  EXPECT_EQ(TablePropsView(tablePropsOfWindow(table)).rows(), 5);
  EXPECT_EQ(cell(5, 3), "528");  // the stock of all fruit, counted by the script
  // A click on row 2 shows it in the boxes; a second click replaces them again.
  constexpr int kRowHeight = 17, kNumbers = 40;
  clickAt(table, kNumbers + 20, kRowHeight * 2 + 5);
  EXPECT_EQ(text(form_, "Product"), "Pears");
  clickAt(table, kNumbers + 20, kRowHeight * 2 + 5);
  EXPECT_EQ(text(form_, "Product"), "Pears");
  EXPECT_EQ(text(form_, "Price"), "1.45");
  EXPECT_EQ(text(form_, "Stock"), "120");
  // A click right of the last column selects nothing: the row and the boxes stay.
  RECT client;
  GetClientRect(table, &client);
  ASSERT_GT(client.right, kNumbers + 140 + 80 + 80 + 4);
  clickAt(table, client.right - 3, kRowHeight * 2 + 5);
  EXPECT_EQ(TablePropsView(tablePropsOfWindow(table)).currentRow(), 2);
  EXPECT_EQ(text(form_, "Product"), "Pears");
  // A changed box goes back into the row with Store.
  SetWindowText(box(form_, "Price"), "1.50");
  click(form_, "Store");
  EXPECT_EQ(cell(2, 2), "1.50");
  EXPECT_EQ(shown("Status"), "Row 2 stored");
  // A cell edited in place: its stock typed over and stored with Enter.
  clickAt(table, kNumbers + 140 + 80 + 20, kRowHeight * 2 + 5);
  EXPECT_EQ(GetFocus(), table);
  PltTestType("99");
  PltPumpUntilIdle();
  PltTestKey(VK_RETURN, TRUE);
  PltTestKey(VK_RETURN, FALSE);
  PltPumpUntilIdle();
  EXPECT_EQ(cell(2, 3), "99");
  EXPECT_EQ(shown("Status"), "Changed to 99");
  EXPECT_EQ(cell(5, 3), "507");
  EXPECT_TRUE(PltWriteWindowPNG(form_, buildPath("examples/products_form.png").c_str()));
}

TEST_F(ProductsFormTest, MenuItemsChosenByAltLetterAddAndDeleteRows) {
  form_ = openFrom("ProductsForm");
  ASSERT_NE(form_, 0);
  ASSERT_NE(GetMenu(form_), 0);
  auto choose = [](int letter) {
    PltTestKey(VK_MENU, TRUE);
    PltTestKey('R', TRUE);
    PltTestKey('R', FALSE);
    PltTestKey(VK_MENU, FALSE);
    PltTestKey(letter, TRUE);
    PltTestKey(letter, FALSE);
    PltPumpUntilIdle();
  };
  // A new row goes above the total; deleting a product counts the stock again.
  choose('A');
  EXPECT_EQ(shown("Status"), "Rows: 6");
  EXPECT_EQ(cell(5, 1), "New");
  EXPECT_EQ(cell(6, 1), "\x03" "All fruit");  // the title look's code, then the text
  clickAt(box(form_, "Products"), 60, 17 + 5);  // row 1
  choose('D');
  EXPECT_EQ(shown("Status"), "Rows: 5");
  EXPECT_EQ(cell(1, 1), "Pears");
  EXPECT_EQ(cell(5, 3), "188");
}

}  // namespace
}  // namespace peltra_testing
