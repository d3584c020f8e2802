// The example's products form (see products_form.h).
#include "products_form.h"

#include <fstream>

#include "model/form_record.h"
#include "model/far_heap.h"
#include "model/object_data.h"
#include "model/table_props.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

using namespace plt;

struct ColumnPlan {
  const char* title;
  int width;
  int color;
};

const ColumnPlan kColumns[] = {{"Product", 140, 0}, {"Price", 80, 11}, {"Stock", 80, 10}};

// The rows: a low stock in red on white, and a total row with the title look.
constexpr char kRows[] =
    "Apples\t1.20\t340\r\n"
    "Pears\t1.45\t120\r\n"
    "Plums\t2.10\t\x1b" "178\r\n"
    "Cherries\t4.80\t60\r\n"
    "\x03" "All fruit\t\t528\r\n";

// The menu bar: the rows popup with its commands, a separator and Close.
constexpr char kMenu[] =
    "&Rows\r\n"
    "  &Add row,mnuAddRow\r\n"
    "  &Delete row,mnuDeleteRow\r\n"
    "  _\r\n"
    "  &Close,mnuClose\r\n";
constexpr int16_t kFormHeight = 290;  // room for the menu bar

}  // namespace

bool setUpProductsForm(HGLOBAL record) {
  // The objects' names live in the core library's per-task heap.
  TaskScope scope;
  FormView form(record);
  form.setU16(header::kMenuHandle, NEWTEXTHANDLE(kMenu));
  form.setI16(header::kHeight, kFormHeight);
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    if (object.kind() != kKindTable || lstrcmpi(FARTEXT(object.name()), "Products") != 0) continue;
    object.setU16(slot::kFlags, static_cast<WORD>(object.flags() | kObjectCellEdit | kObjectTakesFocus));
    TablePropsView view(object.props());
    if (!view.valid()) return false;
    view.set(table::kColumns, 3);
    view.set(table::kRows, 0);
    for (int c = 1; c <= 3; ++c) {
      view.setColumnTitle(c, kColumns[c - 1].title);
      view.setColumnWidth(c, kColumns[c - 1].width);
      view.column(c)[table::kColumnColor] = static_cast<uint8_t>(kColumns[c - 1].color);
    }
    return true;
  }
  return false;
}

bool writeProductsText(const std::string& folder) {
  std::ofstream out(folder + "/PRODUCTS.TXT", std::ios::binary);
  out << kRows;
  return static_cast<bool>(out);
}
