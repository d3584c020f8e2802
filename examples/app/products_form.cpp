// The example's products form (see products_form.h).
#include "products_form.h"

#include <fstream>

#include "form_objects.h"
#include "win16.h"

namespace {

using namespace plt;

struct ColumnPlan {
  const char* title;
  int width;
  int color;
};

const ColumnPlan kColumns[] = {{"Product", 140, 0}, {"Price", 80, 11}, {"Stock", 80, 10}};

// The rows: a low stock in red on white, and a total row with the title look, whose stock the
// form's script counts.
constexpr char kRows[] =
    "Apples\t1.20\t340\r\n"
    "Pears\t1.45\t120\r\n"
    "Plums\t2.10\t\x1b" "178\r\n"
    "Cherries\t4.80\t60\r\n"
    "\x03" "All fruit\t\t\r\n";

// The menu bar: the rows popup with its commands, a separator and Close.
constexpr char kMenu[] =
    "&Rows\r\n"
    "  &Add row,mnuAddRow\r\n"
    "  &Delete row,mnuDeleteRow\r\n"
    "  _\r\n"
    "  &Close,mnuClose\r\n";
constexpr int16_t kFormHeight = 290;  // room for the menu bar

// The table's three columns: titles, widths and colours.
bool setColumns(HGLOBAL props) {
  example::LockedBytes table(props);
  if (!table || GlobalSize(props) < table::kSize) return false;
  putI16(table.get(), table::kColumns, 3);
  putI16(table.get(), table::kRows, 0);
  for (int c = 1; c <= 3; ++c) {
    uint8_t* column = table.get() + table::kColumnArray + size_t(c) * table::kColumnSize;
    putFixedText(column, table::kColumnTitle, table::kColumnTitleWidth, kColumns[c - 1].title);
    putU16(column, table::kColumnWidth, static_cast<WORD>(kColumns[c - 1].width));
    column[table::kColumnColor] = static_cast<uint8_t>(kColumns[c - 1].color);
  }
  return true;
}

}  // namespace

bool setUpProductsForm(HGLOBAL record) {
  const int index = example::objectIndex(record, "Products");
  {
    example::LockedBytes form(record);
    if (!form) return false;
    putU16(form.get(), header::kMenuHandle, example::newTextBlock(kMenu));
    putI16(form.get(), header::kHeight, kFormHeight);
    if (index < 0 || getU16(example::slotBytes(form, index), slot::kKind) != kKindTable) return false;
    uint8_t* object = example::slotBytes(form, index);
    putU16(object, slot::kFlags, static_cast<WORD>(getU16(object, slot::kFlags) | kObjectCellEdit | kObjectTakesFocus));
  }
  return setColumns(example::objectProps(record, index));
}

bool writeProductsText(const std::string& folder) {
  std::ofstream out(folder + "/PRODUCTS.TXT", std::ios::binary);
  out << kRows;
  return static_cast<bool>(out);
}
