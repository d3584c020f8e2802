// Builds the example application's forms through the core library's public entries and records:
// a main form whose buttons change a text by script, ask a question in a modal popup, open a
// second form and an input form, and quit, with a patterned shape and a script that notes when a
// menu closes; the question form; a second form whose button changes its own text; and the input
// form (input_form.h) whose quantity's range the saved form checks. The
// customer form (over CUSTOMER.DBF and CUSTOMER.NDX, customer_data.h) browses, seeks, edits and
// adds customers by script; the orders form (ORDERS.PLS) lists, finds and adds orders in the SQLite
// database ORDERS.DB (orders_data.h) through the SQL built-ins; the order lines form (LINES.PLS)
// shows an order and its lines through a master and a detail panel. The controls form (controls_form.h)
// holds PLCUSTOM's custom controls, whose notifications its script CONTROLS.PLS shows. The products
// form fills a table from PRODUCTS.TXT and shows one row in boxes named like its columns
// (products_form.h); the data field form holds typed fields (fields_form.h); the data-entry form
// holds PLTDLL's date and money edits and its spin button (entry_form.h, ENTRY.PLS); the files form
// holds PLTDLL's directory and file list pair over drive F: and its picture and text viewers
// (files_form.h, FILES.PLS), with the samples it shows written to OUTPUT_DIR/../files. The generated
// forms form makes data entry forms with the form generator (GENERATE.PLS). The objects form's
// script fills a list, adds and removes its lines, moves and recolours a marker and makes an object
// from a description (OBJECTS.PLS). The tree form shows PLCUSTOM's tree and icon list filled by its
// script, and the icon of APP.ICO (copied beside the forms by the build) that it draws on each paint
// (tree_form.h, TREE.PLS). The OLE
// form holds a PLTOLE control whose script embeds, saves, loads and prints a note (ole_form.h,
// OLE.PLS). The reports form runs reports stored in ORDERS.DB's report tables (reports_data.h,
// REPORTS.PLS). The main form names the other forms without a folder: they
// are found beside the main form wherever the application lies. The scripts MAIN.PLS, ASK.PLS,
// SECOND.PLS and INPUT.PLS are compiled beside the forms by PLTCOMP, as are CUSTOMER.PLS and
// OBJECTS.PLS.
//
//   example_forms OUTPUT_DIR      writes OUTPUT_DIR/MAIN.PLT, ASK.PLT, SECOND.PLT, INPUT.PLT and
//                                 CUSTOMER.PLT, with CUSTOMER.DBF and CUSTOMER.NDX, ORDERS.PLT
//                                 with ORDERS.DB, LINES.PLT, CONTROLS.PLT, PRODUCTS.PLT with PRODUCTS.TXT,
//                                 OBJECTS.PLT, FIELDS.PLT, ENTRY.PLT, OLE.PLT, TREE.PLT with ITEMS.LST
//                                 and FILES.PLT with the samples in OUTPUT_DIR/../files
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls_form.h"
#include "customer_data.h"
#include "entry_form.h"
#include "ole_form.h"
#include "files_form.h"
#include "fields_form.h"
#include "input_form.h"
#include "orders_data.h"
#include "reports_data.h"
#include "products_form.h"
#include "tree_form.h"
#include "form_objects.h"
#include "input_boxes.h"
#include "win16.h"

namespace {

using namespace plt;

struct ObjectPlan {
  WORD kind;
  const char* name;
  int16_t left, top, width, height;
  const char* text;     // button caption or edit text ("" for none)
  WORD eventMask;
  const char* keyword;  // action keyword ("" for none)
  std::string second;   // the action's second argument
  WORD pattern = 0;     // a shape's fill pattern ("A" to "H"; 0 keeps the default fill)
};

// The colours of patterned shapes: the pattern's lines on a pale ground.
constexpr COLORREF kPatternColor = RGB(40, 90, 200);
constexpr COLORREF kPatternGround = RGB(250, 250, 210);

void setFillPattern(HGLOBAL props, WORD pattern) {
  example::LockedBytes style(props);
  if (!style) return;
  putU16(style.get(), style::kFillPattern, pattern);
  putU32(style.get(), style::kFillColor, kPatternColor);
  putU32(style.get(), style::kPatternBackColor, kPatternGround);
}

std::vector<BYTE> description(const ObjectPlan& plan) {
  std::vector<BYTE> bytes(description::kSize, 0);
  std::snprintf(reinterpret_cast<char*>(bytes.data()), 7, "OBJECT");
  putU16(bytes.data(), description::kVersion, 1);
  putU16(bytes.data(), description::kBlockSize, description::kSize);
  putU16(bytes.data(), description::kKind, plan.kind);
  putI16(bytes.data(), description::kLeft, plan.left);
  putI16(bytes.data(), description::kTop, plan.top);
  putI16(bytes.data(), description::kWidth, plan.width);
  putI16(bytes.data(), description::kHeight, plan.height);
  return bytes;
}

HGLOBAL actionBlock(const char* keyword, const std::string& second) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, action::kSize);
  example::LockedBytes bytes(block);
  if (!bytes) return 0;
  lstrcpyn(example::textAt(bytes, action::kKeyword), keyword, action::kKeywordWidth);
  lstrcpyn(example::textAt(bytes, action::kSecond), second.c_str(), action::kArgumentWidth);
  return block;
}

// Gives the object at `index` what its plan asks beyond its description.
void completeObject(HGLOBAL record, int index, const ObjectPlan& plan) {
  example::setSlotWord(record, index, slot::kEventMask, plan.eventMask);
  if (plan.keyword[0] != '\0') example::setSlotWord(record, index, slot::kAction, actionBlock(plan.keyword, plan.second));
  if (plan.pattern != 0) {
    example::LockedBytes form(record);
    if (form) setFillPattern(getU16(example::slotBytes(form, index), slot::kProps), plan.pattern);
  }
  if (plan.text[0] != '\0') example::setObjectText(record, index, plan.text);
}

// Where the forms open: the main form (the first written) at 60, 60, each further form down and
// right of it by one to six steps in turn, so that every form leaves the caption of the one under
// it in sight.
constexpr int16_t kMainPlace = 60, kCascadeStep = 24, kCascadeSteps = 6;

int16_t nextFormPlace() {
  static int written = 0;
  int steps = written == 0 ? 0 : (written - 1) % kCascadeSteps + 1;
  ++written;
  return static_cast<int16_t>(kMainPlace + steps * kCascadeStep);
}

// The form window's caption, place, size, background colour and style.
void setFormWindow(HGLOBAL record, const char* caption, COLORREF background) {
  example::LockedBytes form(record);
  if (!form) return;
  lstrcpyn(example::textAt(form, header::kCaption), caption, header::kCaptionWidth);
  int16_t place = nextFormPlace();
  putI16(form.get(), header::kLeft, place);
  putI16(form.get(), header::kTop, place);
  putI16(form.get(), header::kWidth, 420);
  putI16(form.get(), header::kHeight, 260);
  putU32(form.get(), header::kBackColor, background);
  putU32(form.get(), header::kStyle, WS_OVERLAPPEDWINDOW);
}

// Writes the form; `finish` (when given) completes the record before it is saved.
bool writeForm(const std::string& file, const char* caption, COLORREF background, const std::vector<ObjectPlan>& plans,
               const std::function<bool(HGLOBAL)>& finish = nullptr) {
  HGLOBAL record = PLINITPLTSTRUCT();
  if (record == 0) return false;
  for (const ObjectPlan& plan : plans) {
    std::vector<BYTE> bytes = description(plan);
    int16_t id = PLADDPLTOBJECT(&record, plan.name, 0, bytes.data());
    if (id < 0) {
      PLRELEASEPLTSTRUCT(record);
      return false;
    }
    completeObject(record, OBJECTINDEXFROMID(record, static_cast<WORD>(id)), plan);
  }
  setFormWindow(record, caption, background);
  char name[128];
  lstrcpyn(name, file.c_str(), sizeof name);
  bool saved = (!finish || finish(record)) && PLSAVEPLT(record, name) != 0;
  PLRELEASEPLTSTRUCT(record);
  return saved;
}

// Sets the form window's height.
bool setFormHeight(HGLOBAL record, int16_t height) {
  example::LockedBytes form(record);
  if (form) putI16(form.get(), header::kHeight, height);
  return static_cast<bool>(form);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: example_forms OUTPUT_DIR\n");
    return 2;
  }
  char dir[128];
  if (HostToDosPath(argv[1], dir, sizeof dir) != 0) {
    std::fprintf(stderr, "example_forms: %s has no DOS name\n", argv[1]);
    return 1;
  }
  std::string base = std::string(dir) + "\\";
  bool ok = writeForm(base + "MAIN.PLT", "Peltra example", RGB(224, 236, 255),
                      {{kKindEditBox, "Greeting", 20, 20, 360, 40, "Press a button", 0, "", ""},
                       {kKindButton, "Hello", 20, 70, 110, 30, "Hello", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Second", 145, 70, 110, 30, "Second form", kEventClick, "POPUP", "SECOND.PLT"},
                       {kKindButton, "Quit", 270, 70, 110, 30, "Quit", kEventClick, "CLOSE", ""},
                       {kKindButton, "Ask", 20, 120, 110, 30, "Ask...", kEventClick, "SCRIPT", ""},
                       {kKindRectangle, "Stripes", 145, 120, 235, 60, "", 0, "", "", 'E'},
                       {kKindButton, "Input", 20, 160, 110, 30, "Input form", kEventClick, "POPUP", "INPUT.PLT"},
                       {kKindButton, "Customers", 20, 196, 110, 30, "Customers", kEventClick, "POPUP", "CUSTOMER.PLT"},
                       {kKindButton, "Orders", 145, 196, 110, 30, "Orders", kEventClick, "POPUP", "ORDERS.PLT"},
                       {kKindButton, "OrderLines", 20, 268, 110, 30, "Order lines", kEventClick, "POPUP", "LINES.PLT"},
                       {kKindButton, "Controls", 270, 196, 110, 30, "Controls", kEventClick, "POPUP", "CONTROLS.PLT"},
                       {kKindButton, "FieldsForm", 20, 232, 110, 30, "Data fields", kEventClick, "POPUP", "FIELDS.PLT"},
                       {kKindButton, "ProductsForm", 270, 232, 110, 30, "Products", kEventClick, "POPUP", "PRODUCTS.PLT"},
                       {kKindButton, "Objects", 145, 232, 110, 30, "Objects", kEventClick, "POPUP", "OBJECTS.PLT"},
                       {kKindButton, "TreeForm", 145, 268, 110, 30, "Tree and list", kEventClick, "POPUP", "TREE.PLT"},
                       {kKindButton, "EntryForm", 270, 304, 110, 30, "Data entry", kEventClick, "POPUP", "ENTRY.PLT"},
                       {kKindButton, "PrintForm", 270, 268, 110, 30, "Print form", kEventClick, "SCRIPT", ""},
                       {kKindButton, "PrintObjects", 20, 304, 110, 30, "Print objects", kEventClick, "SCRIPT", ""},
                       {kKindButton, "ChartForm", 145, 304, 110, 30, "Charts", kEventClick, "POPUP", "CHART.PLT"},
                       {kKindButton, "OleForm", 270, 340, 110, 30, "OLE objects", kEventClick, "POPUP", "OLE.PLT"},
                       {kKindButton, "FilesForm", 145, 376, 110, 30, "Files", kEventClick, "POPUP", "FILES.PLT"},
                       {kKindButton, "Generated", 20, 376, 110, 30, "Generated", kEventClick, "POPUP", "GENERATE.PLT"},
                       {kKindButton, "ReportsForm", 145, 340, 110, 30, "Reports", kEventClick, "POPUP", "REPORTS.PLT"},
                       {kKindButton, "SheetForm", 20, 340, 110, 30, "Spreadsheet", kEventClick, "POPUP", "SHEET.PLT"},
                       {kKindMenuItem, "Main", 0, 0, 0, 0, "", kFormLoad | kFormUnload, "SCRIPT", ""}},
                      // Taller than the other forms: rows of buttons down to the eighth.
                      [](HGLOBAL record) { return setFormHeight(record, 448); }) &&
            writeForm(base + "ASK.PLT", "Question", RGB(230, 255, 230),
                      {{kKindEditBox, "Question", 20, 20, 300, 40, "Do you like the example?", 0, "", ""},
                       {kKindButton, "Yes", 20, 70, 110, 30, "Yes", kEventClick, "SCRIPT", ""},
                       {kKindButton, "No", 145, 70, 110, 30, "No", kEventClick, "SCRIPT", ""}}) &&
            writeForm(base + "SECOND.PLT", "Second form", RGB(255, 244, 214),
                      {{kKindEditBox, "Note", 20, 20, 300, 40, "The second form", 0, "", ""},
                       {kKindButton, "Change", 20, 70, 110, 30, "Change", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Back", 145, 70, 110, 30, "Back", kEventClick, "CLOSE", ""}}) &&
            writeForm(base + "INPUT.PLT", "Input form", RGB(240, 244, 232),
                      {{kKindPicture, "DeliveryLabel", 20, 22, 100, 22, "Delivery", 0, "", ""},
                       {kKindPicture, "QuantityLabel", 20, 58, 100, 22, "Quantity", 0, "", ""},
                       {kKindPicture, "NameLabel", 20, 94, 100, 22, "Name", 0, "", ""},
                       {kKindInputBox, "Delivery", 130, 20, 100, 24, "", 0, "", ""},
                       {kKindPicture, "DeliveryOrder", 240, 22, 140, 22, "day/month/year", 0, "", ""},
                       {kKindInputBox, "Quantity", 130, 56, 200, 24, "", 0, "", ""},
                       {kKindInputBox, "Name", 130, 92, 200, 24, "", 0, "", ""},
                       {kKindButton, "Check", 20, 134, 110, 30, "Check", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Close", 145, 134, 110, 30, "Close", kEventClick, "CLOSE", ""},
                       {kKindEditBox, "Status", 20, 178, 360, 30, "", 0, "", ""}},
                      setUpInputForm) &&
            // The input boxes show the customer's fields in their order; the boxes after them
            // (the name to seek) are emptied whenever a record is shown.
            writeForm(base + "CUSTOMER.PLT", "Customers", RGB(236, 232, 250),
                      {{kKindPicture, "NameLabel", 20, 12, 80, 22, "Name", 0, "", ""},
                       {kKindPicture, "CityLabel", 20, 40, 80, 22, "City", 0, "", ""},
                       {kKindPicture, "SinceLabel", 20, 68, 80, 22, "Since", 0, "", ""},
                       {kKindPicture, "BalanceLabel", 20, 96, 80, 22, "Balance", 0, "", ""},
                       {kKindInputBox, "Name", 100, 10, 280, 24, "", 0, "", ""},
                       {kKindInputBox, "City", 100, 38, 280, 24, "", 0, "", ""},
                       {kKindInputBox, "Since", 100, 66, 120, 24, "", 0, "", ""},
                       {kKindInputBox, "Balance", 100, 94, 120, 24, "", 0, "", ""},
                       {kKindPicture, "SinceOrder", 230, 68, 150, 22, "", 0, "", ""},
                       {kKindPicture, "BalanceKind", 230, 96, 150, 22, "a number, 2 decimals", 0, "", ""},
                       {kKindButton, "PreviousCustomer", 20, 126, 68, 26, "Previous", kEventClick, "SCRIPT", ""},
                       {kKindButton, "NextCustomer", 92, 126, 68, 26, "Next", kEventClick, "SCRIPT", ""},
                       {kKindButton, "AddCustomer", 164, 126, 68, 26, "Add", kEventClick, "SCRIPT", ""},
                       {kKindButton, "DeleteCustomer", 236, 126, 68, 26, "Delete", kEventClick, "SCRIPT", ""},
                       {kKindButton, "SaveCustomer", 308, 126, 72, 26, "Save", kEventClick, "SCRIPT", ""},
                       {kKindInputBox, "Find", 20, 160, 140, 24, "", 0, "", ""},
                       {kKindButton, "SeekName", 164, 159, 68, 26, "Seek", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Close", 308, 159, 72, 26, "Close", kEventClick, "CLOSE", ""},
                       {kKindEditBox, "Status", 20, 192, 360, 26, "", 0, "", ""},
                       {kKindMenuItem, "Main", 0, 0, 0, 0, "", kFormLoad | kFormUnload, "SCRIPT", ""}},
                      setUpCustomerBoxes) &&
            writeCustomerData(base) &&
            writeForm(base + "ORDERS.PLT", "Orders", RGB(232, 246, 240),
                      {{kKindPicture, "CustomerLabel", 20, 12, 80, 22, "Customer", 0, "", ""},
                       {kKindPicture, "ItemLabel", 20, 40, 80, 22, "Item", 0, "", ""},
                       {kKindPicture, "QuantityLabel", 20, 68, 80, 22, "Quantity", 0, "", ""},
                       {kKindInputBox, "Customer", 100, 10, 180, 24, "", 0, "", ""},
                       {kKindInputBox, "Item", 100, 38, 180, 24, "", 0, "", ""},
                       {kKindInputBox, "Quantity", 100, 66, 80, 24, "", 0, "", ""},
                       {kKindButton, "AddOrder", 290, 10, 90, 26, "Add", kEventClick, "SCRIPT", ""},
                       {kKindButton, "FindOrders", 290, 38, 90, 26, "Find", kEventClick, "SCRIPT", ""},
                       {kKindButton, "AllOrders", 290, 66, 90, 26, "All", kEventClick, "SCRIPT", ""},
                       {kKindTable, "Orders", 20, 96, 360, 100, "", 0, "", ""},
                       {kKindEditBox, "Status", 20, 202, 270, 26, "", 0, "", ""},
                       {kKindButton, "Close", 300, 202, 80, 26, "Close", kEventClick, "CLOSE", ""},
                       {kKindMenuItem, "Main", 0, 0, 0, 0, "", kFormLoad | kFormUnload, "SCRIPT", ""}}) &&
            writeOrderData(std::string(argv[1]) + "/ORDERS.DB") &&
            writeReportRepository(std::string(argv[1]) + "/ORDERS.DB", argv[1]) &&
            // Panel O shows one order, panel L three of its lines; LINES.PLS links them.
            writeForm(base + "LINES.PLT", "Order lines", RGB(240, 236, 224),
                      {{kKindPicture, "OrderLabel", 20, 12, 60, 22, "Order", 0, "", ""},
                       {kKindInputBox, "O.id", 80, 10, 50, 24, "", 0, "", ""},
                       {kKindInputBox, "O.customer", 140, 10, 240, 24, "", 0, "", ""},
                       {kKindPicture, "LineLabel", 20, 42, 50, 22, "Line", 0, "", ""},
                       {kKindPicture, "ProductLabel", 80, 42, 180, 22, "Product", 0, "", ""},
                       {kKindPicture, "AmountLabel", 270, 42, 60, 22, "Amount", 0, "", ""},
                       {kKindPicture, "OrderIdLabel", 340, 42, 50, 22, "Order", 0, "", ""},
                       {kKindInputBox, "L.line_no.1", 20, 66, 50, 24, "", 0, "", ""},
                       {kKindInputBox, "L.line_no.2", 20, 92, 50, 24, "", 0, "", ""},
                       {kKindInputBox, "L.line_no.3", 20, 118, 50, 24, "", 0, "", ""},
                       {kKindInputBox, "L.product.1", 80, 66, 180, 24, "", 0, "", ""},
                       {kKindInputBox, "L.product.2", 80, 92, 180, 24, "", 0, "", ""},
                       {kKindInputBox, "L.product.3", 80, 118, 180, 24, "", 0, "", ""},
                       {kKindInputBox, "L.amount.1", 270, 66, 60, 24, "", 0, "", ""},
                       {kKindInputBox, "L.amount.2", 270, 92, 60, 24, "", 0, "", ""},
                       {kKindInputBox, "L.amount.3", 270, 118, 60, 24, "", 0, "", ""},
                       {kKindInputBox, "L.order_id.1", 340, 66, 50, 24, "", 0, "", ""},
                       {kKindInputBox, "L.order_id.2", 340, 92, 50, 24, "", 0, "", ""},
                       {kKindInputBox, "L.order_id.3", 340, 118, 50, 24, "", 0, "", ""},
                       {kKindButton, "PriorOrder", 20, 152, 80, 26, "Prior", kEventClick, "SCRIPT", ""},
                       {kKindButton, "NextOrder", 108, 152, 80, 26, "Next", kEventClick, "SCRIPT", ""},
                       {kKindButton, "SaveLines", 196, 152, 80, 26, "Save", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Close", 300, 152, 80, 26, "Close", kEventClick, "CLOSE", ""},
                       {kKindEditBox, "Status", 20, 190, 360, 26, "", 0, "", ""},
                       {kKindMenuItem, "Main", 0, 0, 0, 0, "", kFormLoad | kFormUnload, "SCRIPT", ""}}) &&
            // PLCUSTOM's controls, whose library the player loads from PLVIEW.INI [CustomControl].
            writeForm(base + "CONTROLS.PLT", "Custom controls", RGB(192, 192, 192),
                      {{kKindCustomControl, "Frame", 10, 10, 390, 120, "", 0, "", ""},
                       {kKindCustomControl, "Title", 20, 16, 370, 20, "", 0, "", ""},
                       {kKindCustomControl, "Remember", 20, 44, 130, 20, "", kEventClick, "SCRIPT", ""},
                       {kKindCustomControl, "Switch", 20, 70, 130, 20, "", 0, "", ""},
                       {kKindCustomControl, "Small", 170, 44, 100, 20, "", kEventClick, "SCRIPT", ""},
                       {kKindCustomControl, "Large", 170, 70, 100, 20, "", kEventClick, "SCRIPT", ""},
                       {kKindCustomControl, "Counter", 300, 44, 20, 40, "", kEventClick, "SCRIPT", ""},
                       {kKindCustomControl, "Progress", 20, 98, 300, 22, "", 0, "", ""},
                       {kKindCustomControl, "Colours", 20, 140, 240, 40, "", kEventClick, "SCRIPT", ""},
                       {kKindEditBox, "Status", 20, 186, 280, 40, "", 0, "", ""},
                       {kKindButton, "Close", 310, 188, 80, 30, "Close", kEventClick, "CLOSE", ""}},
                      setUpControlsForm) &&
            // PLCUSTOM's tree and list, filled by the form's load event (TREE.PLS).
            // The form generator: its buttons make data entry forms from the orders table and from
            // CUSTOMER.DBF and open them; the row of buttons browses the one of CUSTOMER.DBF
            // (GENERATE.PLS).
            writeForm(base + "GENERATE.PLT", "Generated forms", RGB(244, 240, 232),
                      {{kKindButton, "SqlForm", 20, 20, 160, 30, "Form of the orders table", kEventClick, "SCRIPT", ""},
                       {kKindButton, "DbaseForm", 200, 20, 160, 30, "Form of CUSTOMER.DBF", kEventClick, "SCRIPT", ""},
                       {kKindEditBox, "Status", 20, 64, 340, 30, "", 0, "", ""},
                       {kKindButton, "Close", 20, 108, 110, 30, "Close", kEventClick, "CLOSE", ""},
                       {kKindButton, "FirstCustomer", 140, 108, 52, 30, "First", kEventClick, "SCRIPT", ""},
                       {kKindButton, "PriorCustomer", 196, 108, 52, 30, "Prior", kEventClick, "SCRIPT", ""},
                       {kKindButton, "NextCustomer", 252, 108, 52, 30, "Next", kEventClick, "SCRIPT", ""},
                       {kKindButton, "LastCustomer", 308, 108, 52, 30, "Last", kEventClick, "SCRIPT", ""}}) &&
            writeForm(base + "TREE.PLT", "Tree and list", RGB(192, 192, 192),
                      {{kKindCustomControl, "Catalogue", 10, 10, 220, 170, "", kEventClick, "SCRIPT", ""},
                       {kKindCustomControl, "Items", 240, 10, 150, 130, "", kEventClick, "SCRIPT", ""},
                       {kKindEditBox, "Status", 10, 190, 290, 30, "", 0, "", ""},
                       {kKindButton, "Icon", 240, 148, 80, 30, "Icon", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Close", 310, 190, 80, 30, "Close", kEventClick, "CLOSE", ""},
                       {kKindMenuItem, "Main", 0, 0, 0, 0, "", kFormLoad | kFormUnload | kFormPainted, "SCRIPT", ""}},
                      setUpTreeForm) &&
            writeTreeItems(argv[1]) &&
            // The products table is filled from PRODUCTS.TXT by the form's load event.
            writeForm(base + "PRODUCTS.PLT", "Products", RGB(244, 240, 228),
                      {{kKindTable, "Products", 20, 8, 380, 120, "", kEventClick | kEventChanged, "SCRIPT", ""},
                       {kKindPicture, "ProductLabel", 20, 136, 60, 22, "Product", 0, "", ""},
                       {kKindInputBox, "Product", 80, 134, 120, 24, "", 0, "", ""},
                       {kKindPicture, "PriceLabel", 210, 136, 40, 22, "Price", 0, "", ""},
                       {kKindInputBox, "Price", 250, 134, 60, 24, "", 0, "", ""},
                       {kKindPicture, "StockLabel", 20, 166, 60, 22, "Stock", 0, "", ""},
                       {kKindInputBox, "Stock", 80, 164, 60, 24, "", 0, "", ""},
                       {kKindButton, "Store", 150, 162, 70, 28, "Store", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Close", 230, 162, 70, 28, "Close", kEventClick, "CLOSE", ""},
                       {kKindPicture, "Status", 20, 196, 380, 22, "", 0, "", ""},
                       {kKindMenuItem, "Main", 0, 0, 0, 0, "", kFormLoad, "SCRIPT", ""},
                       {kKindMenuItem, "mnuAddRow", 0, 0, 0, 0, "", kEventClick, "SCRIPT", ""},
                       {kKindMenuItem, "mnuDeleteRow", 0, 0, 0, 0, "", kEventClick, "SCRIPT", ""},
                       {kKindMenuItem, "mnuClose", 0, 0, 0, 0, "", kEventClick, "CLOSE", ""}},
                      setUpProductsForm) &&
            writeProductsText(argv[1]) &&
            // The charts form: its Draw button fills the sales table and draws two charts of it.
            writeForm(base + "CHART.PLT", "Charts", RGB(240, 248, 255),
                      {{kKindPicture, "Bars", 10, 8, 230, 150, "", 0, "", ""},
                       {kKindPicture, "Pie", 250, 8, 140, 150, "", 0, "", ""},
                       {kKindTable, "Sales", 10, 166, 290, 62, "", 0, "", ""},
                       {kKindButton, "Draw", 310, 166, 80, 28, "Draw", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Close", 310, 200, 80, 28, "Close", kEventClick, "CLOSE", ""}}) &&
            // The reports form: stored reports of ORDERS.DB printed or previewed (REPORTS.PLS).
            writeForm(base + "REPORTS.PLT", "Reports", RGB(245, 240, 255),
                      {{kKindPicture, "CustomerLabel", 20, 14, 80, 22, "Customer", 0, "", ""},
                       {kKindInputBox, "Customer", 100, 12, 150, 24, "", 0, "", ""},
                       {kKindButton, "Preview", 20, 48, 110, 30, "Preview", kEventClick, "SCRIPT", ""},
                       {kKindButton, "PrintLines", 145, 48, 110, 30, "Print", kEventClick, "SCRIPT", ""},
                       {kKindButton, "AllLines", 270, 48, 110, 30, "All lines", kEventClick, "SCRIPT", ""},
                       {kKindEditBox, "Status", 20, 90, 360, 24, "Type a customer (empty: asked)", 0, "", ""},
                       {kKindButton, "PrintLandscape", 20, 126, 110, 30, "Print landscape", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Close", 270, 126, 110, 30, "Close", kEventClick, "CLOSE", ""},
                       {kKindMenuItem, "Main", 0, 0, 0, 0, "", kFormLoad | kFormUnload, "SCRIPT", ""}}) &&
            // The spreadsheet form: a budget sheet its buttons fill, add up and chart, select in
            // two blocks, switch to marking rows, give combo box cells and switch to editing whole
            // rows; a click on a cell or a change of one shows in the status box, and so do the
            // sheet's row notices, which reach the form's own script as user messages.
            writeForm(base + "SHEET.PLT", "Spreadsheet", RGB(240, 248, 240),
                      {{kKindPicture, "BudgetChart", 10, 274, 390, 200, "", 0, "", ""},
                       {kKindSpreadsheet, "Budget", 10, 8, 390, 160, "", kEventClick | kEventChanged, "SCRIPT", ""},
                       {kKindButton, "Fill", 10, 174, 80, 28, "Fill", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Total", 100, 174, 80, 28, "Total", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Close", 190, 174, 80, 28, "Close", kEventClick, "CLOSE", ""},
                       {kKindButton, "Chart", 280, 174, 80, 28, "Chart", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Blocks", 10, 206, 80, 28, "Blocks", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Rows", 100, 206, 80, 28, "Rows", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Kinds", 190, 206, 80, 28, "Kinds", kEventClick, "SCRIPT", ""},
                       {kKindButton, "RowEdit", 280, 206, 80, 28, "Row edit", kEventClick, "SCRIPT", ""},
                       {kKindEditBox, "Status", 10, 240, 390, 26, "", 0, "", ""},
                       {kKindMenuItem, "Main", 0, 0, 0, 0, "", kFormUserMessage, "SCRIPT", ""}},
                      [](HGLOBAL record) { return setFormHeight(record, 514); }) &&
            // The objects form: a list filled and changed by its script, a marker it moves and
            // recolours and an object it makes from a description below them.
            writeForm(base + "OBJECTS.PLT", "Objects", RGB(250, 240, 230),
                      {{kKindRectangle, "Marker", 20, 150, 60, 30, "", 0, "", "", '*'},
                       {kKindListBox, "Fruits", 20, 10, 160, 120, "", 0, "", ""},
                       {kKindEditBox, "Entry", 200, 10, 180, 26, "", 0, "", ""},
                       {kKindButton, "Add", 200, 44, 86, 26, "Add", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Remove", 294, 44, 86, 26, "Remove", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Move", 200, 78, 86, 26, "Move", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Colour", 294, 78, 86, 26, "Colour", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Make", 200, 112, 86, 26, "Make", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Close", 294, 112, 86, 26, "Close", kEventClick, "CLOSE", ""},
                       {kKindEditBox, "Status", 20, 190, 360, 26, "", 0, "", ""},
                       {kKindMenuItem, "Main", 0, 0, 0, 0, "", kFormLoad, "SCRIPT", ""}},
                      [](HGLOBAL record) { return setFormHeight(record, 300); }) &&
            // Typed data fields with their captions at their left.
            writeForm(base + "FIELDS.PLT", "Data fields", RGB(236, 244, 250),
                      {{kKindDataField, "Quantity", 20, 10, 280, 26, "Quantity", kEventChanged, "", ""},
                       {kKindDataField, "Price", 20, 46, 280, 26, "Price", 0, "", ""},
                       {kKindDataField, "Delivery", 20, 82, 280, 26, "Delivery", 0, "", ""},
                       {kKindPicture, "DeliveryOrder", 306, 84, 100, 22, "month/day/year", 0, "", ""},
                       {kKindDataField, "At", 20, 118, 280, 26, "At", 0, "", ""},
                       {kKindDataField, "Customer", 20, 154, 280, 26, "Customer", 0, "", ""},
                       {kKindButton, "Close", 20, 190, 80, 28, "Close", kEventClick, "CLOSE", ""}},
                      setUpFieldsForm) &&
            // PLTDLL's typed edits and spin button held by custom control objects.
            writeForm(base + "ENTRY.PLT", "Data entry", RGB(240, 240, 250),
                      {{kKindPicture, "DueLabel", 20, 14, 90, 22, "Due date", 0, "", ""},
                       {kKindCustomControl, "Due", 120, 12, 140, 24, "", 0, "", ""},
                       {kKindPicture, "AmountLabel", 20, 48, 90, 22, "Amount", 0, "", ""},
                       {kKindCustomControl, "Amount", 120, 46, 140, 24, "", 0, "", ""},
                       {kKindPicture, "QuantityLabel", 20, 82, 90, 22, "Quantity", 0, "", ""},
                       {kKindEditBox, "Quantity", 120, 80, 60, 26, "1", 0, "", ""},
                       {kKindCustomControl, "Step", 184, 78, 18, 30, "", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Show", 20, 120, 80, 28, "Show", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Close", 110, 120, 80, 28, "Close", kEventClick, "CLOSE", ""},
                       {kKindEditBox, "Status", 20, 160, 360, 30, "", 0, "", ""}},
                      setUpEntryForm) &&
            // A PLTOLE control, whose library the player loads from PLVIEW.INI [CustomControl].
            writeForm(base + "OLE.PLT", "OLE objects", RGB(240, 248, 240),
                      {{kKindCustomControl, "Note", 20, 10, 360, 130, "", 0, "", ""},
                       {kKindButton, "Embed", 20, 150, 64, 28, "Embed", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Save", 92, 150, 64, 28, "Save", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Remove", 164, 150, 64, 28, "Delete", kEventClick, "SCRIPT", ""},
                       {kKindButton, "Load", 236, 150, 64, 28, "Load", kEventClick, "SCRIPT", ""},
                       {kKindButton, "PrintNote", 308, 150, 72, 28, "Print", kEventClick, "SCRIPT", ""},
                       {kKindEditBox, "Status", 20, 186, 280, 30, "", 0, "", ""},
                       {kKindButton, "Close", 308, 188, 72, 28, "Close", kEventClick, "CLOSE", ""},
                       {kKindPicture, "NoteHint", 20, 222, 360, 40,
                        "Embed opens the note in a window of its own: type in it, then close it (Alt+F4) to come back here.",
                        0, "", ""}},
                      [](HGLOBAL record) { return setFormHeight(record, 300) && setUpOleForm(record); }) &&
            // PLTDLL's directory and file list pair over drive F:, its picture and text viewers.
            writeForm(base + "FILES.PLT", "Files", RGB(236, 240, 236),
                      {{kKindCustomControl, "Folders", 10, 8, 400, 130, "", kEventClick, "SCRIPT", ""},
                       {kKindCustomControl, "Picture", 10, 146, 150, 110, "", 0, "", ""},
                       {kKindCustomControl, "Text", 170, 146, 240, 110, "", 0, "", ""},
                       {kKindEditBox, "Status", 10, 264, 310, 28, "", 0, "", ""},
                       {kKindButton, "Close", 330, 264, 80, 28, "Close", kEventClick, "CLOSE", ""},
                       {kKindButton, "PrintText", 10, 300, 100, 28, "Print", kEventClick, "SCRIPT", ""},
                       {kKindButton, "PickFolder", 120, 300, 100, 28, "Folder...", kEventClick, "SCRIPT", ""},
                       {kKindMenuItem, "Main", 0, 0, 0, 0, "", kFormLoad, "SCRIPT", ""}},
                      [](HGLOBAL record) { return setFormHeight(record, 376) && setUpFilesForm(record); }) &&
            writeFileSamples((std::filesystem::path(argv[1]).parent_path() / "files").string());
  if (!ok) std::fprintf(stderr, "example_forms: the forms could not be written to %s\n", argv[1]);
  return ok ? 0 : 1;
}
