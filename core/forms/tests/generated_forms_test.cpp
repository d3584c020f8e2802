// Forms the generators write, opened in the player and used: SQLCreateScreen over a table of the
// local driver (its buttons query, move, update, insert and delete, read back with sqlite3),
// CreateDBScreen over a DBF (its fields read back with dbfread) and PanelCreateForm over a
// two-table definition file (its panel script compiled by PLTCOMP).
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/sql_connections.h"
#include "kernel/locked_block.h"
#include "plt_script_api.h"
#include "forms/panels/sql_create_screen.h"
#include "model/form_file_reader.h"
#include "model/object_data.h"
#include "model/far_heap.h"
#include "model/property_blocks.h"
#include "dbase_test_support.h"
#include "script/dbase_files.h"
#include "script/form_generator.h"
#include "server_fixtures.h"

using namespace plt::forms;

// The script function PanelCreateForm's export (the designer's form generator).
PLT_API int16_t PLPANELCREATEFORM(HWND formWindow, LPCSTR definitionFile, LPCSTR outputName);

namespace plt::testing {
namespace {

// An object of a form file as the tests look at it.
struct SavedObject {
  WORD kind;
  WORD flags;
  // Read for input boxes only, like maxLength; for other kinds both stay 0.
  DWORD inputFlags;
  WORD maxLength;
  std::string name;
  RECT rect;
  // The three strings of the object's action block, empty when it has none.
  std::string keyword, first, second;
  std::string text;  // the object data's text
};

// Copies everything out of the record, so the result stays usable after the record is released. A
// file that cannot be read gives an empty list, and a later find() then returns null.
std::vector<SavedObject> objectsOf(const std::string& file) {
  char path[128];
  lstrcpyn(path, file.c_str(), sizeof path);
  HGLOBAL record = PLREADPLT(path, 0);
  std::vector<SavedObject> objects;
  if (record == 0) return objects;
  {
    // The inner block ends the view before the record it looks at is released.
    FormView form(record);
    for (int i = 0; i < form.count(); ++i) {
      ObjectSlot o = form.object(i);
      SavedObject saved{o.kind(), o.flags(), 0, 0, FARTEXT(o.name()), o.rect(), "", "", "", ""};
      if (o.kind() == kKindInputBox && o.props() != 0) {
        platform::LockedBlock<const uint8_t> locked(o.props());
        // The pointer holds only while the block is locked, to the end of this branch. The
        // properties are read as bytes at fixed offsets, not through a struct.
        const uint8_t* p = locked.get();
        saved.inputFlags = getU32(p, input_box::kInputFlags);
        saved.maxLength = getU16(p, input_box::kMaxLength);
      }
      if (HGLOBAL action = o.actionBlock()) {
        platform::LockedBlock<const char> actionLock(action);
        const char* p = actionLock.get();
        // Each part is a null-terminated string at its own offset in the block; the assignment
        // copies it up to the null.
        saved.keyword = p + action::kKeyword;
        saved.first = p + action::kFirst;
        saved.second = p + action::kSecond;
      }
      // The data handle can also hold something other than text, such as a bitmap, so the format
      // is checked before it is read as a string.
      if (o.dataFormat() == kDataText && o.data() != 0) {
        HGLOBAL data = o.data();
        // The temporary lock lasts to the end of the statement, long enough for the string to be
        // copied.
        saved.text = platform::LockedBlock<const char>(data).get();
      }
      objects.push_back(saved);
    }
  }
  PLRELEASEPLTSTRUCT(record);
  return objects;
}

// Compares with case, which the panel test needs to tell "ORD" from "ord". The result points into
// the vector and is valid only while that vector lives unchanged; null means no such object.
const SavedObject* find(const std::vector<SavedObject>& objects, const std::string& name) {
  for (const SavedObject& o : objects) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

// The tests name files in two ways: "R:\\X" in calls to the generators and dir_ / "X" when they
// check the disk themselves. Both mean the same file.
class GeneratedFormsTest : public RunningFormTest {
 protected:
  // Error output goes into the same file and the exit status is not looked at, so a program that
  // fails shows its message in the text the test compares.
  std::string output(const std::string& command) {
    std::string file = (dir_ / "output.txt").string();
    std::system((command + " > '" + file + "' 2>&1").c_str());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string text(HWND form, const char* name) {
    // Zeroed, so a call that writes nothing reads as an empty text.
    char buffer[256] = {};
    _PLGETCURTEXT(form, name, buffer);
    return buffer;
  }
  // Pumps until idle so that messages left waiting by the click are handled before the test reads
  // a result.
  void click(HWND form, const char* name) {
    _PLSENDCLICK(form, name);
    PltPumpUntilIdle();
  }
  // Writes the definition file (relative to the scratch drive R:) and opens a form to call the
  // generator from; 0 when it did not open.
  HWND panelCaller(const std::filesystem::path& file, const std::string& definition) {
    std::filesystem::create_directories((dir_ / file).parent_path());
    // Binary mode keeps the CR LF line ends as given. The temporary stream closes at the end of
    // the statement, so the file is complete before a generator reads it.
    std::ofstream(dir_ / file, std::ios::binary) << definition;
    // The script compiler runs as a program of its own: it finds the scratch drive by its setting.
    setenv("PELTRA_DRIVE_R", dir_.c_str(), 1);
    writeForm("CALLER", "Caller", {});
    return open("CALLER");
  }
  void TearDown() override {
    // The environment belongs to the whole process, so the setting would otherwise reach the tests
    // that run later.
    unsetenv("PELTRA_DRIVE_R");
    RunningFormTest::TearDown();
  }
};

TEST_F(GeneratedFormsTest, SqlColumnsMapToFieldsByType) {
  struct Case {
    int type, precision, length, scale;
    DWORD flags;
    int width, decimals;
  };
  // Some rows differ only in what the driver reports. Type 1 keeps a length of 20, but a length of
  // 0 becomes 255, and type 12 is held to 255 when it reports 300. Type 3 keeps length 12 and
  // scale 3, but falls back to 15 and 2 when the length is 0. Type 5 with precision 5 gets a width
  // of 6, one more than its precision.
  const Case cases[] = {
      {12, 0, 300, 0, script::kFieldCharacter, 255, 0}, {1, 0, 0, 0, script::kFieldCharacter, 255, 0},
      {1, 0, 20, 0, script::kFieldCharacter, 20, 0},    {-1, 0, 9, 0, script::kFieldCharacter, 255, 0},
      {3, 10, 12, 3, script::kFieldNumber, 12, 3},      {3, 1, 0, 0, script::kFieldNumber, 15, 2},
      {8, 0, 8, 0, script::kFieldNumber, 15, 4},        {4, 0, 4, 0, script::kFieldNumber, 11, 0},
      {5, 5, 2, 0, script::kFieldNumber, 6, 0},         {-7, 1, 1, 0, script::kFieldNumber, 1, 0},
      {-6, 3, 1, 0, script::kFieldNumber, 3, 0},        {9, 10, 6, 0, script::kFieldDate, 8, 0},
      {-99, 0, 0, 0, script::kFieldLogical, 1, 0},      {-4, 0, 0, 0, script::kFieldCharacter, 10, 0},
  };
  for (const Case& c : cases) {
    script::GeneratorField f = script::sqlGeneratorField("C", c.type, c.precision, c.length, c.scale);
    EXPECT_EQ(f.flags, c.flags) << "type " << c.type;
    EXPECT_EQ(f.width, c.width) << "type " << c.type;
    EXPECT_EQ(f.decimals, c.decimals) << "type " << c.type;
  }
  // A name of 60 characters is cut to the generator's limit.
  std::string longName(60, 'n');
  EXPECT_EQ(script::sqlGeneratorField(longName.c_str(), 1, 0, 5, 0).name.size(), script::kGeneratorNameLimit);
}

// The extension is recognised in either case and kept as written. Any other extension counts as
// part of the name, so .PLT is added after it and does not replace it.
TEST_F(GeneratedFormsTest, FormFileNamesEndInPlt) {
  EXPECT_EQ(script::generatedFormFile("AB"), "AB.PLT");
  EXPECT_EQ(script::generatedFormFile("CUSTOMER.plt"), "CUSTOMER.plt");
  EXPECT_EQ(script::generatedFormFile("CUSTOMER.TXT"), "CUSTOMER.TXT.PLT");
}

// Goes from the refusals, through the saved file, to the form in use. Changes made through the
// form are read back with the server's own program, so an error in the form's reading cannot hide
// one in its writing.
TEST_F(GeneratedFormsTest, SqlCreateScreenWritesAFormWhoseButtonsWorkTheTable) {
  const ServerUnderTest& server = kQuadServer;
  // A table left by an earlier run would make CREATE TABLE fail.
  server.programOutput("DROP TABLE IF EXISTS stock");
  server.programOutput("CREATE TABLE stock (id INTEGER PRIMARY KEY, label VARCHAR(300), price DECIMAL(8,2))");
  server.programOutput("INSERT INTO stock VALUES (1, 'bolt', 0.25), (2, 'nut', 0.10), (3, 'washer', 0.05)");
  writeForm("CALLER", "Caller", {});
  HWND caller = open("CALLER");
  ASSERT_NE(caller, 0);
  // Without a connection nothing is written and the calling form is left alone.
  EXPECT_EQ(SQLCREATESCREEN(caller, 1, "stock", "R:\\STOCK"), 0);
  int connection = data::SQLAUTOCONNECT(caller, server.serverText().c_str(), "", "", server.database().c_str());
  ASSERT_GT(connection, 0);
  EXPECT_EQ(SQLCREATESCREEN(caller, static_cast<int16_t>(connection), "nosuchtable", "R:\\NONE"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "NONE.PLT"));
  ASSERT_EQ(SQLCREATESCREEN(caller, static_cast<int16_t>(connection), "stock", "R:\\STOCK"), 1);
  // A negative index means no such object: the generator leaves no description table behind on the
  // calling form.
  EXPECT_LT(indexOf(caller, script::kDescriptionTable), 0);

  std::vector<SavedObject> objects = objectsOf("R:\\STOCK.PLT");
  ASSERT_FALSE(objects.empty());
  const SavedObject* main = find(objects, "Main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->kind, kKindMenuItem);
  EXPECT_EQ(main->keyword, "SENDCLICK");
  // The objects are named in the order they have to run. Further down the test takes the same
  // steps by hand, with a direct connection in place of Connect.
  EXPECT_EQ(main->first, "connect;access;query");
  const SavedObject* id = find(objects, "id");
  const SavedObject* label = find(objects, "label");
  ASSERT_TRUE(id != nullptr && label != nullptr && find(objects, "price") != nullptr);
  EXPECT_EQ(id->kind, kKindDataField);
  EXPECT_EQ(label->text, "label");
  EXPECT_EQ(label->rect.top, id->rect.bottom + 1);
  EXPECT_EQ(label->rect.left, id->rect.left);
  const char* const order[] = {"First", "Previous", "Next", "Last", "Query", "Clear", "Update", "Delete", "Insert",
                               "Connect"};
  const SavedObject* before = nullptr;
  // Each button starts one unit right of the one before it. After the loop, before points at
  // Connect, and the checks on Access below measure from it.
  for (const char* name : order) {
    const SavedObject* button = find(objects, name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->kind, kKindButton);
    EXPECT_EQ(button->rect.top, 0);
    if (before != nullptr) EXPECT_EQ(button->rect.left, before->rect.right + 1) << name;
    before = button;
  }
  const SavedObject* access = find(objects, "Access");
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->keyword, "SQLACCESS");
  EXPECT_EQ(access->first, "id");
  EXPECT_EQ(access->second, "stock");
  EXPECT_EQ(access->rect.left, before->rect.left);
  EXPECT_EQ(access->rect.top, before->rect.bottom);
  EXPECT_EQ(find(objects, "Query")->keyword, "FORMREQUEST");

  // The form in the player, connected as its Connect button would after the login dialog.
  DestroyWindow(caller);
  PltPumpUntilIdle();
  HWND form = open("STOCK");
  ASSERT_NE(form, 0);
  // Connects the new form's own window; the earlier connection was made for the caller, which is
  // destroyed by now.
  ASSERT_GT(data::SQLAUTOCONNECT(form, server.serverText().c_str(), "", "", server.database().c_str()), 0);
  // Access comes before Query: it carries the key and the table, and Query then shows the first
  // row.
  click(form, "Access");
  click(form, "Query");
  EXPECT_EQ(text(form, "id"), "1");
  EXPECT_EQ(text(form, "label"), "bolt");
  click(form, "Next");
  EXPECT_EQ(text(form, "label"), "nut");
  click(form, "Last");
  EXPECT_EQ(text(form, "label"), "washer");
  // Last left the form on row 3, so Update is expected to change that row.
  _PLSETCURTEXT(form, "label", "big washer");
  click(form, "Update");
  EXPECT_EQ(server.programOutput("SELECT label FROM stock WHERE id = 3"), "big washer\n");
  // The fields still show row 3. Overwriting them, the key included, and pressing Insert has to
  // add row 4.
  _PLSETCURTEXT(form, "id", "4");
  _PLSETCURTEXT(form, "label", "rivet");
  _PLSETCURTEXT(form, "price", "0.5");
  click(form, "Insert");
  EXPECT_EQ(server.programOutput("SELECT label, price FROM stock WHERE id = 4"), "rivet|0.5\n");
  click(form, "Clear");
  EXPECT_EQ(text(form, "label"), "");
  // Queries again after Clear, so that the inserted row is part of the result and Last can reach
  // it.
  click(form, "Query");
  click(form, "Last");
  EXPECT_EQ(text(form, "label"), "rivet");
  click(form, "First");
  EXPECT_EQ(text(form, "label"), "bolt");
  click(form, "Delete");
  EXPECT_EQ(server.programOutput("SELECT COUNT(*) FROM stock WHERE id = 1"), "0\n");
}

TEST_F(GeneratedFormsTest, CreateDbScreenGivesALabelAndABoxPerFieldThatDbfreadLists) {
  // A DBF of every field type; dbfread reads its field list back independently.
  DbfFieldDef fields[] = {fieldDef("ID", 'N', 5), fieldDef("MSG", 'C', 254), fieldDef("NOTE", 'M', 10),
                          fieldDef("BOOLEAN", 'L', 1), fieldDef("DATES", 'D', 8), fieldDef("PRICE", 'N', 8, 2)};
  // Must succeed before DBFCREAT is called.
  ASSERT_EQ(DBFINIT(), 0u);
  ASSERT_EQ(DBFCREAT("R:\\TEST.DBF", 6, fields), 0u);
  writeForm("CALLER", "Caller", {});
  HWND caller = open("CALLER");
  ASSERT_NE(caller, 0);
  ASSERT_EQ(script::DBCREATESCREEN(caller, "R:\\TESTSCR", "R:\\TEST.DBF"), 1);
  EXPECT_EQ(script::DBCREATESCREEN(caller, "R:\\NONE", "R:\\MISSING.DBF"), 0);
  std::vector<SavedObject> objects = objectsOf("R:\\TESTSCR.PLT");
  // dbfread's field list: name, type and length, one field a line.
  std::string listed = output("/usr/bin/python3 -c \"import dbfread\nfor f in dbfread.DBF('" + (dir_ / "TEST.DBF").string() +
                              "', ignore_missing_memofile=True).fields: print(f.name, f.type, f.length)\"");
  // Each line reads like "ID N 5" and is split at blanks. If the program fails, its message does
  // not parse this way, and the count check below prints it.
  std::istringstream lines(listed);
  std::string name, type;
  int length = 0, count = 0;
  const SavedObject* before = nullptr;
  while (lines >> name >> type >> length) {
    ++count;
    // A field gives two objects: the box bears the field's name and the label the same name with
    // "_" added.
    const SavedObject* label = find(objects, name + "_");
    const SavedObject* box = find(objects, name);
    ASSERT_TRUE(label != nullptr && box != nullptr) << name;
    EXPECT_EQ(label->kind, kKindPicture);
    EXPECT_EQ(label->text, name);
    EXPECT_EQ(box->kind, kKindInputBox);
    // Types C and M both count as character fields.
    DWORD flags = type == "N" ? script::kFieldNumber : type == "D" ? script::kFieldDate
                  : type == "L" ? script::kFieldLogical : script::kFieldCharacter;
    // Only the low byte is compared, so other input flags may be set without failing the test.
    EXPECT_EQ(box->inputFlags & 0xFF, flags) << name;
    EXPECT_EQ(box->maxLength, length) << name;
    // The low word of the dialog base units is the average character width of the system font, so
    // the gap is half a character: 4 pixels for a width of 8.
    EXPECT_EQ(box->rect.left, label->rect.right + LOWORD(GetDialogBaseUnits()) / 2) << name;
    if (before != nullptr) EXPECT_GT(box->rect.top, before->rect.top) << name;
    before = box;
  }
  EXPECT_EQ(count, 6) << listed;
  // The text field of 254 characters is measured as 50.
  const SavedObject* msg = find(objects, "MSG");
  const SavedObject* id = find(objects, "ID");
  ASSERT_TRUE(msg != nullptr && id != nullptr);
  EXPECT_LT(msg->rect.right - msg->rect.left, 60 * (id->rect.right - id->rect.left));
  DestroyWindow(caller);
  PltPumpUntilIdle();
  HWND form = open("TESTSCR");
  ASSERT_NE(form, 0);
  _PLSETCURTEXT(form, "MSG", "typed");
  EXPECT_EQ(text(form, "MSG"), "typed");
}

// Two tables: orders (a key, a text, a hidden column) and their lines in three repeated rows
// (a column without field, a key, a number), linked by the order number.
const char kDefinition[] =
    "ORD\tORDERS\tORDNO\t4\t6\t4\t0\t1\t1\t0\r\n"
    "\tORDERS\tCUSTOMER\t12\t0\t40\t0\t0\t1\t0\r\n"
    "ord\tORDERS\tNOTE\t12\t0\t300\t0\t0\t0\t0\r\n"
    "LIN\tLINES\tORDNO\t4\t6\t4\t0\t0\t2\t3\r\n"
    "LIN\tLINES\tITEM\t12\t0\t30\t0\t1\t1\t3\r\n"
    "LIN\t\tSKIPPED\t12\t0\t30\t0\t1\t1\t3\r\n"
    "LIN\tLINES\tQTY\t5\t0\t2\t0\t0\t1\t3\r\n"
    "~~\r\n"
    "ORD\tLIN\tORDNO\tORDNO\r\n";

// Compared byte for byte. Pids follow the order in which panels first appear, and the row with an
// empty panel name takes its table's name, ORDERS. Only ORD and LIN have a key column that counts,
// so only they get a key and PanelSetOrderBy. The line after "~~" becomes the PanelLink of Pid1
// and Pid4.
const char kPanelScript[] =
    "DECLARE SUB PConnect(Event)\r\nSUB PConnect(Event)\r\n  hWnd=WinGetHandle()\r\n"
    "  ConnectNb= 1\r\n  SQLCONNECT2(ConnectNb)\r\n"
    "  Pid1=PanelAccess(hWnd,1,\"ORD\",ConnectNb,\"ORDNO\",\"ORDERS\")\r\n  PanelSetOrderBy(Pid1,\"ORDNO\")\r\n"
    "  Pid2=PanelAccess(hWnd,2,\"ORDERS\",ConnectNb,\"\",\"ORDERS\")\r\n"
    "  Pid3=PanelAccess(hWnd,3,\"ord\",ConnectNb,\"\",\"ORDERS\")\r\n"
    "  Pid4=PanelAccess(hWnd,4,\"LIN\",ConnectNb,\"ITEM\",\"LINES\")\r\n  PanelSetOrderBy(Pid4,\"ITEM\")\r\n"
    "  Ok=PanelLink(Pid1,Pid4,\"ORDNO\",\"ORDNO\")\r\n  NbRows=PanelRequest(Pid1)\r\nEND SUB\r\n"
    "DECLARE SUB PFirst()\r\nSUB PFirst()\r\nPanelFirst(Pid1)\r\nEND SUB\r\n"
    "DECLARE SUB PPrevious()\r\nSUB PPrevious()\r\nPanelPrior(Pid1)\r\nEND SUB\r\n"
    "DECLARE SUB PNext()\r\nSUB PNext()\r\nPanelNext(Pid1)\r\nEND SUB\r\n"
    "DECLARE SUB PLast()\r\nSUB PLast()\r\nPanelLast(Pid1)\r\nEND SUB\r\n";

TEST_F(GeneratedFormsTest, PanelCreateFormBuildsPanelsFieldsAndACompiledScript) {
  HWND caller = panelCaller("ORDERS.PFD", kDefinition);
  ASSERT_NE(caller, 0);
  // The extension of the output name is replaced, not extended: ORDGEN.XYZ leads to ORDGEN.PLS,
  // ORDGEN.PLX and ORDGEN.PLT.
  ASSERT_EQ(PLPANELCREATEFORM(caller, "R:\\ORDERS.PFD", "R:\\ORDGEN.XYZ"), 1);
  EXPECT_LT(indexOf(caller, script::kDescriptionTable), 0);
  std::ifstream in(dir_ / "ORDGEN.PLS", std::ios::binary);
  std::stringstream script;
  script << in.rdbuf();
  EXPECT_EQ(script.str(), kPanelScript);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ORDGEN.PLX"));

  std::vector<SavedObject> objects = objectsOf("R:\\ORDGEN.PLT");
  // A missing object is reported as a failure and replaced by an empty one, so the checks after it
  // still run and no null pointer is followed.
  auto at = [&](const char* name) {
    const SavedObject* o = find(objects, name);
    EXPECT_NE(o, nullptr) << name;
    static const SavedObject none{};
    return o != nullptr ? *o : none;
  };
  EXPECT_EQ(at("Main").keyword, "SENDCLICK");
  EXPECT_EQ(at("Main").first, "Pconnect");
  for (const char* panel : {"ORD", "ORDERS", "ord", "LIN"}) {
    EXPECT_EQ(at(panel).kind, kKindPanel) << panel;
    EXPECT_EQ(at(panel).rect.left, -99) << panel;
  }
  SavedObject number = at("ORD.ORDNO"), customer = at("ORDERS.CUSTOMER"), note = at("ord.NOTE");
  // Half a field's height is the unit of the layout. With fields 40 high R is 20: the buttons fill
  // 0 to 20, the first field 40 to 80, and the next one starts at 81.
  int R = (number.rect.bottom - number.rect.top) / 2;
  EXPECT_EQ(number.kind, kKindDataField);
  EXPECT_EQ(number.text, "ORDNO");
  EXPECT_EQ(number.rect.top, 2 * R);
  EXPECT_EQ(customer.rect.top, number.rect.bottom + 1);
  EXPECT_EQ(note.rect.top, customer.rect.bottom + 1);
  EXPECT_EQ(note.flags & kObjectHidden, kObjectHidden);
  // Neither column of the repeated group gets a field: ORDNO is marked 2 where shown columns have
  // 1, and SKIPPED names no table.
  EXPECT_EQ(find(objects, "LIN.ORDNO.1"), nullptr);
  EXPECT_EQ(find(objects, "LIN.SKIPPED.1"), nullptr);
  // The hidden field takes no room: the repeated rows start where it stands.
  SavedObject item1 = at("LIN.ITEM.1"), item2 = at("LIN.ITEM.2"), item3 = at("LIN.ITEM.3"), qty1 = at("LIN.QTY.1");
  EXPECT_EQ(item1.rect.top, note.rect.top);
  EXPECT_EQ(item1.rect.left, number.rect.left);
  // Repeated rows touch, with no gap between them, unlike the single fields above, which stand one
  // unit apart.
  EXPECT_EQ(item2.rect.top, item1.rect.bottom);
  EXPECT_EQ(item2.rect.bottom - item2.rect.top, R + 1);
  EXPECT_EQ(item3.rect.top, item2.rect.bottom);
  EXPECT_EQ(qty1.rect.left, item1.rect.right + 1);
  EXPECT_EQ(at("LIN.QTY.3").rect.top, item3.rect.top);
  // A 300-character text is shown 50 characters wide; the table keeps the rows together.
  auto width = [](const SavedObject& o) { return o.rect.right - o.rect.left; };
  EXPECT_GT(width(note), width(customer));
  // Subtracting cancels whatever fixed margin a field has. The two differences are equal, ten
  // characters each, only if the 300-character text was measured as 50.
  EXPECT_EQ(width(note) - width(customer), width(customer) - width(item1));  // 50, 40 and 30 characters
  std::vector<std::string> order;
  for (const SavedObject& o : objects) {
    if (o.name.rfind("LIN.", 0) == 0) order.push_back(o.name);
  }
  // The file lists the repeated fields row by row, not column by column.
  EXPECT_EQ(order, (std::vector<std::string>{"LIN.ITEM.1", "LIN.QTY.1", "LIN.ITEM.2", "LIN.QTY.2", "LIN.ITEM.3",
                                             "LIN.QTY.3"}));
  const char* const buttons[][2] = {{"PFirst", "|<<"}, {"PPrevious", "<<"}, {"PNext", ">>"}, {"PLast", ">>|"},
                                    {"PConnect", "Connect"}};
  // The buttons form one strip from the left edge, each starting one unit after the last.
  int left = 0;
  for (const auto& b : buttons) {
    SavedObject button = at(b[0]);
    EXPECT_EQ(button.keyword, "SCRIPT") << b[0];
    EXPECT_EQ(button.text, b[1]);
    EXPECT_EQ(button.rect.left, left) << b[0];
    EXPECT_EQ(button.rect.bottom - button.rect.top, R);
    left = button.rect.right + 1;
  }
  // A second run asks before it overwrites; Cancel keeps the files.
  PltTestAnswerMessageBox("Corvanta", IDCANCEL);
  EXPECT_EQ(PLPANELCREATEFORM(caller, "R:\\ORDERS", "R:\\ORDGEN"), 0);
  EXPECT_EQ(PLPANELCREATEFORM(caller, "R:\\MISSING.PFD", ""), 0);
}

// A "." in a directory named with "/" is no extension: the names keep their directory.
TEST_F(GeneratedFormsTest, PanelCreateFormKeepsADottedDirectoryNamedWithSlashes) {
  HWND caller = panelCaller("GEN.OLD/ITEMS.PFD", "ITM\tITEMS\tCODE\t12\t0\t10\t0\t0\t1\t0\r\n");
  ASSERT_NE(caller, 0);
  // With an empty output name the form takes the definition's name and directory. Cutting at the
  // last "." of the whole path is only right when that dot follows the last slash.
  EXPECT_EQ(PLPANELCREATEFORM(caller, "R:/GEN.OLD/ITEMS.PFD", ""), 1);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "GEN.OLD" / "ITEMS.PLT"));
}

// In a repeated group a column of one row is named without a row number.
TEST_F(GeneratedFormsTest, PanelCreateFormNamesAOneRowColumnOfARepeatedGroupWithoutARow) {
  HWND caller = panelCaller("ITEMS.PFD", "ITM\tITEMS\tCODE\t12\t0\t10\t0\t0\t1\t2\r\n"
                                         "ITM\tITEMS\tPRICE\t5\t0\t2\t0\t0\t1\t1\r\n");
  ASSERT_NE(caller, 0);
  ASSERT_EQ(PLPANELCREATEFORM(caller, "R:\\ITEMS", ""), 1);
  std::vector<std::string> names;
  for (const SavedObject& o : objectsOf("R:\\ITEMS.PLT")) {
    if (o.kind == kKindDataField) names.push_back(o.name);
  }
  // Row 1 gives CODE.1 and the single PRICE; row 2 has only CODE left. PRICE keeps its place in
  // the first row although it has no number.
  EXPECT_EQ(names, (std::vector<std::string>{"ITM.CODE.1", "ITM.PRICE", "ITM.CODE.2"}));
}

// Names that fill their 128-byte buffers leave no room for an extension: they are cut to make
// room, never written past the buffer's end.
TEST_F(GeneratedFormsTest, PanelCreateFormCutsNamesTooLongForTheirExtension) {
  writeForm("CALLER", "Caller", {});
  HWND caller = open("CALLER");
  ASSERT_NE(caller, 0);
  // An extension takes 4 characters and the null 1, so 123 is the longest name that still fits in
  // 128 bytes. 124 is the first that does not, and 127 fills the buffer by itself. The answer is 0
  // because no such definition file exists.
  for (size_t length : {124u, 127u}) {
    std::string definition = "R:\\" + std::string(length - 3, 'D'), form = "R:\\" + std::string(length - 3, 'F');
    EXPECT_EQ(PLPANELCREATEFORM(caller, definition.c_str(), form.c_str()), 0) << length;
  }
}

}  // namespace
}  // namespace plt::testing
