// Panels on a headless running form started as the player starts it (";" as the field
// separator) against the local driver (SQLite) and a PostgreSQL server of the tests' own: a
// ten-row table paged four by four, edits, new and deleted rows written back with hostile values
// the server's own program reads intact, dates in each date order, a row changed behind the
// panel's back, the order of the focus events, a master driving its detail, and the form
// master's commands.
#include "data/object_texts.h"
#include "data/sql_connections.h"
#include "forms/builtins/actions_executor.h"
#include "forms/panels/panels.h"
#include "forms/objects/line_edit_model.h"
#include "forms/builtins/object_builtins.h"
#include "kernel/locked_block.h"
#include "model/delete_objects.h"
#include "model/le_bytes.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/task_state.h"
#include "plt_panel.h"
#include "running_test_support.h"
#include "script/builtins.h"
#include "script/script_state.h"
#include "server_fixtures.h"

using namespace plt::forms;

// Drives the panel calls end to end: a test builds its tables through the server's own program,
// writes and opens a form, ties a panel to it, and then acts on it through focus moves, typed
// text, clicks or scripts. The outcome is checked twice, in the boxes of the form and in the rows
// read back outside the panel's connection. Box names of the form alias.column.n join a box to a
// panel, a column and a displayed line. The fixture carries the connection number from openForm()
// to access(), so the form has to be opened first. The suite is instantiated over the servers at
// the end, and one that is unavailable is skipped.
static void PrintTo(const ServerUnderTest& server, std::ostream* out) { *out << server.name; }

namespace plt::testing {
namespace {

// Event mask given to the Panel objects below, so that the hook or the script hears of statements,
// focus moves and changes.
constexpr WORD kPanelEvents = panels::kGroupStatements | panels::kGroupFocus | panels::kGroupChanges;
constexpr WORD kPanelKind = kKindPanel;

// GoogleTest makes a fresh fixture object for each test and server, so connection_ starts at 0
// every time and no panel id may be carried from one test to another.
class PanelTest : public RunningFormTest, public ::testing::WithParamInterface<ServerUnderTest> {
 protected:
  void SetUp() override {
    // An unavailable server is found before the base set-up starts anything. GTEST_SKIP returns
    // from SetUp at once, and GoogleTest then leaves the test body out.
    std::string why = GetParam().unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    RunningFormTest::SetUp();
    // The player's start: ";" as the field separator, the table settings of WIN.INI.
    _INITSYS(0);
  }

  // Lines of input boxes named alias.column.n for each column, and the Panel object of the alias.
  static std::vector<ObjectSpec> lines(const char* alias, const std::vector<const char*>& columns, int count,
                                       int top, std::vector<std::string>* names) {
    std::vector<ObjectSpec> objects;
    // All names are built before the first c_str() is taken: growing the vector could move the
    // strings and leave earlier pointers dangling. For the same reason the caller keeps the vector
    // alive and unchanged until the form has been written.
    for (size_t c = 0; c < columns.size(); ++c) {
      for (int n = 1; n <= count; ++n) {
        names->push_back(std::string(alias) + "." + columns[c] + "." + std::to_string(n));
      }
    }
    int i = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
      for (int n = 1; n <= count; ++n, ++i) {
        int left = 10 + static_cast<int>(c) * 120, y = top + (n - 1) * 24;
        objects.push_back({kKindInputBox, (*names)[i].c_str(), {left, y, left + 110, y + 20}});
      }
    }
    return objects;
  }

  // Lines of E.ID.n and E.NAME.n.
  static std::vector<ObjectSpec> itemLines(int count, std::vector<std::string>* ids, std::vector<std::string>* names) {
    // Both calls pass a single column, so both start at left 10 and only the top keeps them apart:
    // four ID boxes end at 10 + 72 + 20 = 102, above the names at 120. All ID boxes come before
    // all NAME boxes in the object order.
    std::vector<ObjectSpec> objects = lines("E", {"ID"}, count, 10, ids);
    for (const ObjectSpec& spec : lines("E", {"NAME"}, count, 120, names)) objects.push_back(spec);
    return objects;
  }

  // The form is always written under the name PANEL. A test with event scripts therefore calls
  // writeScript("PANEL", ...) before this. The optional edit is handed to writeForm, so it has its
  // effect before the form is opened. The result is 0 if the form does not open, and no connection
  // is made then.
  HWND openForm(std::vector<ObjectSpec> objects, const std::function<void(HGLOBAL)>& edit = nullptr) {
    writeForm("PANEL", "Panel", objects, edit);
    HWND form = open("PANEL");
    if (form == 0) return 0;
    const ServerUnderTest& server = GetParam();
    connection_ = data::SQLAUTOCONNECT(form, server.serverText().c_str(), server.user.c_str(),
                                       server.password.c_str(), server.database().c_str());
    return form;
  }

  // Statements and checks go through the server's program rather than the connection under test,
  // so rows() shows what really reached the database. Its output ends each row with a newline and
  // parts the columns with "|", as in "2|fig\n".
  void sql(const std::string& statement) { GetParam().programOutput(statement); }
  std::string rows(const std::string& query) { return GetParam().programOutput(query); }

  // Ten items, ids 1 to 10, named n1 .. n10.
  // Orders 1 (Ann) and 2 (Bob); lines 1 and 2 of order 1, line 3 of order 2.
  void makeOrders() {
  sql("DROP TABLE IF EXISTS orderlines");
  sql("DROP TABLE IF EXISTS orders");
  sql("CREATE TABLE orders (ordno INTEGER PRIMARY KEY, customer VARCHAR(40))");
  sql("CREATE TABLE orderlines (lineno INTEGER PRIMARY KEY, ordno INTEGER, item VARCHAR(40))");
  sql("INSERT INTO orders VALUES (1, 'Ann'), (2, 'Bob')");
  sql("INSERT INTO orderlines VALUES (1, 1, 'apple'), (2, 1, 'pear'), (3, 2, 'plum')");
  }

  void makeItems() {
    // The table is dropped first, so that rows left by an earlier test cannot change the counts.
    sql("DROP TABLE IF EXISTS items");
    sql("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(80))");
    std::string values;
    // The comma goes before every group but the first: (1, 'n1'),(2, 'n2') and so on up to (10,
    // 'n10').
    for (int i = 1; i <= 10; ++i) values += (i > 1 ? "," : "") + ("(" + std::to_string(i) + ", 'n" + std::to_string(i) + "')");
    sql("INSERT INTO items VALUES " + values);
  }

  static std::string textOf(HWND form, const std::string& name) {
    // The buffer starts zeroed and GetWindowText cuts at its size, so the result is always
    // terminated and holds at most 255 characters.
    char text[256] = {};
    GetWindowText(windowOf(form, name.c_str()), text, sizeof text);
    return text;
  }
  // The texts of the objects, joined by "|".
  static std::string shown(HWND form, const std::vector<std::string>& names) {
    std::string all;
    // The separator is added only once there is some text. Blank boxes after a filled one
    // therefore show as trailing bars, "n9|n10||", while blank boxes at the front add nothing.
    for (const std::string& name : names) all += (all.empty() ? "" : "|") + textOf(form, name);
    return all;
  }
  // What the user does: the focus goes to the object and its text is replaced.
  static void type(HWND form, const std::string& name, const char* text) {
    // The focus moves before the text changes, because SetWindowText moves no focus by itself: the
    // panel gets its row and field events first, and the edit then falls on the row the focus has
    // reached.
    SETFOCUSTOOBJECT(form, name.c_str());
    SetWindowText(windowOf(form, name.c_str()), text);
  }

  // The answer is the panel id, with the panel number in the low word and the form handle in the
  // high word, or 0 when access is refused. Hooks and scripts rebuild the same id with
  // MAKELONG(number, form).
  DWORD access(HWND form, int number, const char* alias, const char* keys, const char* table) {
    return static_cast<DWORD>(PLPANELACCESS(form, static_cast<int16_t>(number), alias,
                                            static_cast<int16_t>(connection_), keys, table));
  }

  // Set by openForm() and passed on by access().
  int connection_ = 0;
};

TEST_P(PanelTest, ARequestShowsTenRowsFourByFourAndPagesPastTheEnd) {
  makeItems();
  std::vector<std::string> ids, names;
  HWND form = openForm(itemLines(4, &ids, &names));
  ASSERT_NE(form, 0);
  DWORD pid = access(form, 1, "E", "id", "items");
  ASSERT_NE(pid, 0u);
  EXPECT_EQ(LOWORD(pid), 1);
  EXPECT_EQ(PLPANELSETORDERBY(pid, "id"), 1);
  // The request answers the number of rows selected, not the number shown: ten rows for four
  // lines.
  EXPECT_EQ(PLPANELREQUEST(pid), 10);
  EXPECT_EQ(PLPANELCOUNT(pid), 10);
  EXPECT_EQ(shown(form, ids), "1|2|3|4");
  EXPECT_EQ(shown(form, names), "n1|n2|n3|n4");
  PLPANELNEXT(pid);
  EXPECT_EQ(shown(form, ids), "5|6|7|8");
  PLPANELNEXT(pid);
  // The third page holds only rows 9 and 10, so its last two lines are blank. One more step
  // forward must leave this page as it is.
  EXPECT_EQ(shown(form, names), "n9|n10||");
  PLPANELNEXT(pid);
  EXPECT_EQ(shown(form, names), "n9|n10||");
  // A position past the end is brought back to the last row: 50 becomes 10, and row 10 stands
  // alone on the first line.
  EXPECT_EQ(PLPANELSEEK(pid, 50), 10);
  EXPECT_EQ(shown(form, ids), "10|||");
  // Position 0 moves nothing and answers the current position, 10. The step back then goes up by
  // the four lines of a page, from row 10 to row 6.
  EXPECT_EQ(PLPANELSEEK(pid, 0), 10);
  PLPANELPRIOR(pid);
  EXPECT_EQ(shown(form, ids), "6|7|8|9");
  PLPANELFIRST(pid);
  EXPECT_EQ(shown(form, ids), "1|2|3|4");
  // Query by example: a typed condition selects; a hostile one selects nothing and breaks nothing.
  EXPECT_EQ(PLPANELENTERQUERY(pid), 1);
  EXPECT_EQ(PLPANELSTATUS(pid) & panels::kStatusQuery, panels::kStatusQuery);
  // The operator typed into the box becomes part of the condition, id > 7, which leaves rows 8, 9
  // and 10.
  SetWindowText(windowOf(form, "E.ID.1"), "> 7");
  EXPECT_EQ(PLPANELREQUEST(pid), 3);
  EXPECT_EQ(shown(form, ids), "8|9|10|");
  PLPANELENTERQUERY(pid);
  // Taken as a value, this text matches no name and gives 0 rows. Pasted into the statement as it
  // stands, it would close the quote and select all ten. The error of 0 shows that the statement
  // itself was sound.
  SetWindowText(windowOf(form, "E.NAME.1"), "x' OR '1'='1");
  EXPECT_EQ(PLPANELREQUEST(pid), 0);
  EXPECT_EQ(PLPANELERROR(pid), 0);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM items"), "10\n");
  EXPECT_EQ(PLPANELRELEASEACCESS(pid), 1);
  // Releasing the panel also takes away the hidden table that held its rows. The old id may still
  // be asked for its count and answers 0.
  EXPECT_EQ(_FINDOBJECT(form, "_HIDTBL_1", nullptr, nullptr), -1);
  EXPECT_EQ(PLPANELCOUNT(pid), 0);
}

TEST_P(PanelTest, EditsNewAndDeletedRowsAreWrittenOnValidateWithTheirValuesIntact) {
  makeItems();
  std::vector<std::string> ids, names;
  HWND form = openForm(itemLines(4, &ids, &names));
  ASSERT_NE(form, 0);
  DWORD pid = access(form, 1, "E", "id", "items");
  ASSERT_NE(pid, 0u);
  PLPANELSETORDERBY(pid, "id");
  // With saving turned off, the moves between pages below keep the edits in the panel, so that the
  // one validation has an edited, a deleted and a new row to write.
  PLPANELOPTIONS(pid, panels::kSaveNever);
  ASSERT_EQ(PLPANELREQUEST(pid), 10);
  // The value holds what could upset a statement built from text: a quote that ends a literal, a
  // box name between tildes, a second statement and a comment mark. It has to come back character
  // for character.
  const char* hostile = "O'Brien ~E.ID.1~ \"x\"; DROP TABLE items; --";
  type(form, "E.NAME.2", hostile);
  EXPECT_EQ(PANELMODIFIED(pid), 1);
  // Row 3 is edited and then deleted, so its pending edit must give way to the deletion. The focus
  // on E.ID.3 makes it the current row, which is the one PLPANELDELETEROW takes.
  type(form, "E.NAME.3", "gone soon");
  SETFOCUSTOOBJECT(form, "E.ID.3");
  EXPECT_EQ(PLPANELCURROW(pid), 3);
  EXPECT_EQ(PLPANELDELETEROW(pid), 1);
  EXPECT_EQ(shown(form, ids), "1|2|4|5");
  // Nine rows in pages of four are 1, 2, 4, 5, then 6 to 9, then 10 alone, so two steps reach the
  // last one.
  PLPANELNEXT(pid);
  PLPANELNEXT(pid);
  EXPECT_EQ(shown(form, ids), "10|||");  // nine rows left
  type(form, "E.ID.2", "11");
  type(form, "E.NAME.2", "new ';~~");
  // Nothing is written before the validation (no automatic saving).
  EXPECT_EQ(rows("SELECT COUNT(*) FROM items"), "10\n");
  EXPECT_EQ(PLPANELVALIDATE(pid, 0), 1);
  EXPECT_EQ(PANELMODIFIED(pid), 0);
  EXPECT_EQ(rows("SELECT name FROM items WHERE id = 2"), std::string(hostile) + "\n");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM items WHERE id = 3"), "0\n");
  EXPECT_EQ(rows("SELECT name FROM items WHERE id = 11"), "new ';~~\n");
  // One row deleted and one inserted leave ten.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM items"), "10\n");
  // A rejected UPDATE (a duplicate key) answers 0, keeps the error and shows the stored values.
  PLPANELFIRST(pid);
  // Id 1 is changed to 2, which another row already has, so the primary key makes the server
  // refuse the update.
  type(form, "E.ID.1", "2");
  EXPECT_EQ(PLPANELVALIDATE(pid, 0), 0);
  EXPECT_NE(PLPANELERROR(pid), 0);
  EXPECT_EQ(shown(form, ids), "1|2|4|5");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM items WHERE id = 1"), "1\n");
}

TEST_P(PanelTest, ARowChangedBehindThePanelsBackKeepsTheDatabasesValues) {
  makeItems();
  std::vector<std::string> ids, names;
  std::vector<ObjectSpec> objects = itemLines(2, &ids, &names);
  HWND form = openForm(objects);
  ASSERT_NE(form, 0);
  DWORD pid = access(form, 1, "E", "id", "items");
  PLPANELSETORDERBY(pid, "id");
  PLPANELOPTIONS(pid, panels::kSaveNever | panels::kCheckConcurrent);
  ASSERT_EQ(PLPANELREQUEST(pid), 10);
  type(form, "E.NAME.1", "mine");
  // The row is changed from outside after the panel has read it and while the panel holds its own
  // edit, which is the conflict that kCheckConcurrent looks for.
  sql("UPDATE items SET name = 'theirs' WHERE id = 1");
  int beeps = PltTestBeepCount();
  // The answer is queued before the call that opens the message box. The box uses it up, so
  // finding nothing to take back afterwards proves that it was shown.
  PltTestAnswerMessageBox("Error", IDOK);
  // The validation answers 1 although "mine" is not written: the conflict is settled by keeping
  // the stored values, and the box then shows "theirs".
  EXPECT_EQ(PLPANELVALIDATE(pid, 0), 1);
  EXPECT_GT(PltTestBeepCount(), beeps);  // the beep before the message
  int answer = 0;
  EXPECT_FALSE(PltTestTakeAnswer("Error", &answer)) << "no message box was shown";
  // A new base for the beep count, so that the check at the end covers only the write without a
  // conflict.
  beeps = PltTestBeepCount();
  EXPECT_EQ(rows("SELECT name FROM items WHERE id = 1"), "theirs\n");
  EXPECT_EQ(shown(form, names), "theirs|n2");
  // An unchanged row passes the check and is written.
  type(form, "E.NAME.2", "second");
  EXPECT_EQ(PLPANELVALIDATE(pid, 0), 1);
  EXPECT_EQ(rows("SELECT name FROM items WHERE id = 2"), "second\n");
  EXPECT_EQ(PltTestBeepCount(), beeps);
}

TEST_P(PanelTest, FocusMovesRaiseTheFieldRowAndPanelEventsInOrder) {
  makeItems();
  std::vector<std::string> ids, names;
  std::vector<ObjectSpec> objects = itemLines(2, &ids, &names);
  // The object bears the panel's alias, E, and so receives the panel's events. "CSCRIPT" sends
  // them to the hook that records them, while the tests with event scripts use "SCRIPT" here.
  objects.push_back({kPanelKind, "E", {300, 10, 320, 30}, kPanelEvents, "CSCRIPT"});
  objects.push_back({kKindInputBox, "OTHER", {300, 40, 380, 60}});
  HWND form = openForm(objects);
  ASSERT_NE(form, 0);
  DWORD pid = access(form, 1, "E", "id", "items");
  ASSERT_EQ(PLPANELREQUEST(pid), 10);
  // Hands over the codes recorded so far and empties the record, so that each check sees only the
  // events of the step just before it.
  auto events = [] {
    std::vector<WORD> codes;
    for (const RecordedEvent& e : recordedEvents()) codes.push_back(e.event);
    recordedEvents().clear();
    return codes;
  };
  // Throws away what opening the form and running the request have recorded.
  events();
  SETFOCUSTOOBJECT(form, "E.ID.1");
  // Entering goes from the outside in: the panel (4099), the row (4101), the field (4103). Leaving
  // goes the other way: the field (4104), the row (4102), the panel (4100). A move within a row
  // raises only the field pair, and a move to another row adds the row pair between them.
  EXPECT_EQ(events(), (std::vector<WORD>{4099, 4101, 4103}));
  SETFOCUSTOOBJECT(form, "E.NAME.1");
  EXPECT_EQ(events(), (std::vector<WORD>{4104, 4103}));
  SETFOCUSTOOBJECT(form, "E.NAME.2");
  EXPECT_EQ(events(), (std::vector<WORD>{4104, 4102, 4101, 4103}));
  EXPECT_EQ(PLPANELCURROW(pid), 2);
  SETFOCUSTOOBJECT(form, "OTHER");
  EXPECT_EQ(events(), (std::vector<WORD>{4104, 4102, 4100}));
  EXPECT_EQ(PLPANELSTATUS(pid) & panels::kStatusCurrent, 0);
  type(form, "E.NAME.1", "changed");
  std::vector<WORD> change = events();
  // The code is searched for rather than compared in order, because type() also raises focus
  // events in the same step.
  EXPECT_NE(std::find(change.begin(), change.end(), 8209), change.end());
  PLPANELNEXT(pid);  // panel-level saving writes before the move
  std::vector<WORD> write = events();
  EXPECT_NE(std::find(write.begin(), write.end(), 2049), write.end());
  EXPECT_NE(std::find(write.begin(), write.end(), 2065), write.end());
  EXPECT_EQ(rows("SELECT name FROM items WHERE id = 1"), "changed\n");
}

TEST_P(PanelTest, ADataFieldShowsItsColumnAndAnEditMarksItsRowChanged) {
  makeItems();
  // Without a line number in their names the boxes form a panel of one line, so PLPANELNEXT
  // further down moves by one row, from n1 to n2.
  HWND form = openForm({{kKindInputBox, "E.ID", {10, 10, 60, 30}}, {kKindDataField, "E.NAME", {70, 10, 250, 50}}});
  ASSERT_NE(form, 0);
  DWORD pid = access(form, 1, "E", "id", "items");
  ASSERT_NE(pid, 0u);
  PLPANELSETORDERBY(pid, "id");
  PLPANELOPTIONS(pid, panels::kSaveNever);
  ASSERT_EQ(PLPANELREQUEST(pid), 10);
  auto value = [form] {
    char text[256] = {};
    GETOBJECTTEXT(form, "E.NAME", 1, 1, text);
    return std::string(text);
  };
  EXPECT_EQ(value(), "n1");
  EXPECT_EQ(PANELMODIFIED(pid), 0);
  // The data field is edited as a user would do it: the click opens it, the keys are typed and
  // Return ends the edit. The queue has to be pumped until idle before the new value can be relied
  // on.
  clickObject(form, "E.NAME");
  PltTestType("renamed");
  PltTestKey(VK_RETURN, TRUE);
  PltTestKey(VK_RETURN, FALSE);
  PltPumpUntilIdle();
  EXPECT_EQ(value(), "renamed");
  EXPECT_EQ(PANELMODIFIED(pid), 1);
  EXPECT_EQ(PLPANELVALIDATE(pid, 0), 1);
  EXPECT_EQ(rows("SELECT name FROM items WHERE id = 1"), "renamed\n");
  PLPANELNEXT(pid);
  EXPECT_EQ(value(), "n2");
  // Showing another row changes the field's text too, but that must not count as an edit.
  EXPECT_EQ(PANELMODIFIED(pid), 0);
}

// Records the events as the tests' hook does and cancels every entry into panel 1.
int16_t cancelEnteringPanel(HWND form, int16_t id, WORD event, LPCSTR, LPCSTR, LPCSTR) {
  recordedEvents().push_back({id, event});
  // The hook gets only the form handle, so it builds the id of panel 1 itself. The cancel has to
  // come while the event is being handled.
  if (event == 4099) PLPANELCANCELEVENT(MAKELONG(1, static_cast<WORD>(form)));
  return 0;
}

TEST_P(PanelTest, AClickAsksThePanelsOnceBeforeTheFocusMoves) {
  makeItems();
  HWND form = openForm({{kKindInputBox, "E.ID", {10, 10, 60, 30}},
                        {kKindDataField, "E.NAME", {70, 10, 250, 50}},
                        {kPanelKind, "E", {300, 10, 320, 30}, kPanelEvents, "CSCRIPT"}});
  ASSERT_NE(form, 0);
  DWORD pid = access(form, 1, "E", "id", "items");
  ASSERT_EQ(PLPANELREQUEST(pid), 10);
  using Hook = int16_t (*)(HWND, int16_t, WORD, LPCSTR, LPCSTR, LPCSTR);
  Hook hook = cancelEnteringPanel;
  // The hook is put in place after the request, so it meets only the clicks. The cast through void
  // (*)() merely carries the pointer, and the hook has to be called with its own signature.
  _SETLPDISPATCHPROC(reinterpret_cast<DISPATCHPROC>(reinterpret_cast<void (*)()>(hook)));
  // Counts the entries into the panel (4099) since the last call and empties the record for the
  // next click.
  auto entries = [] {
    long n = std::count_if(recordedEvents().begin(), recordedEvents().end(), [](const RecordedEvent& e) { return e.event == 4099; });
    recordedEvents().clear();
    return n;
  };
  entries();
  // The entry is cancelled, so the panel stays left and a second question would ask it again.
  clickObject(form, "E.ID");
  EXPECT_EQ(entries(), 1);
  clickObject(form, "E.NAME");
  EXPECT_EQ(entries(), 1);
  EXPECT_EQ(PLPANELSTATUS(pid) & panels::kStatusCurrent, 0);
}

TEST_P(PanelTest, EventScriptsCancelLeavingARowAndMayReleaseThePanelTheyServe) {
  makeItems();
  std::vector<std::string> ids, names;
  std::vector<ObjectSpec> objects = itemLines(2, &ids, &names);
  objects.push_back({kPanelKind, "E", {300, 10, 320, 30}, kPanelEvents, "SCRIPT"});
  // The SUB is named after the Panel object and runs for its events: 4102 comes before a row is
  // left, 2052 when the panel is cleared. WinGetHandle("") gives the form for the panel id.
  writeScript("PANEL", R"(SUB E(event)
  IF event = 4102 THEN a& = PanelCancelEvent(MAKELONG(1, WinGetHandle("")))
  IF event = 2052 THEN a& = PanelReleaseAccess(MAKELONG(1, WinGetHandle("")))
END SUB
)");
  HWND form = openForm(objects);
  ASSERT_NE(form, 0);
  DWORD pid = access(form, 1, "E", "id", "items");
  ASSERT_EQ(PLPANELREQUEST(pid), 10);
  SETFOCUSTOOBJECT(form, "E.NAME.1");
  ASSERT_EQ(GetFocus(), windowOf(form, "E.NAME.1"));
  // The click would leave row 1 for row 2. Since leaving is cancelled, the focus must stay on its
  // box and row 1 must stay current.
  clickObject(form, "E.NAME.2");
  EXPECT_EQ(GetFocus(), windowOf(form, "E.NAME.1"));
  EXPECT_EQ(PLPANELCURROW(pid), 1);
  clickObject(form, "E.ID.1");  // the same row: no row event to cancel
  EXPECT_EQ(GetFocus(), windowOf(form, "E.ID.1"));
  // A script that releases the panel in its clear event: the clear ends on the released panel.
  EXPECT_EQ(PLPANELCLEAR(pid), 1);
  EXPECT_EQ(PLPANELCOUNT(pid), 0);
  EXPECT_EQ(_FINDOBJECT(form, "_HIDTBL_1", nullptr, nullptr), -1);
  // The number is free again after the release, so a panel can be made anew under it.
  EXPECT_NE(access(form, 1, "E", "id", "items"), 0u);
}

// Records the events and releases panel 1 when its name box comes to show "n2" or nothing.
int16_t releaseOnName(HWND form, int16_t id, WORD event, LPCSTR, LPCSTR, LPCSTR) {
  recordedEvents().push_back({id, event});
  char text[256] = {};
  GETOBJECTTEXT(form, "E.NAME", 1, 1, text);
  // The text is read while the change is being reported, so it is already the new one. The first
  // request shows "n1" and releases nothing; the step to "n2" or the emptying by PLPANELCLEAR
  // does.
  if (event == kEventChanged && (lstrcmp(text, "n2") == 0 || text[0] == '\0')) {
    PLPANELRELEASEACCESS(MAKELONG(1, static_cast<WORD>(form)));
  }
  return 0;
}

TEST_P(PanelTest, ABoxsChangeScriptMayReleaseThePanelWhileRowsAreShownOrCleared) {
  makeItems();
  HWND form = openForm({{kKindInputBox, "E.ID", {10, 10, 60, 30}},
                        {kKindInputBox, "E.NAME", {70, 10, 200, 30}, kEventChanged, "CSCRIPT"}});
  using Hook = int16_t (*)(HWND, int16_t, WORD, LPCSTR, LPCSTR, LPCSTR);
  Hook hook = releaseOnName;
  _SETLPDISPATCHPROC(reinterpret_cast<DISPATCHPROC>(reinterpret_cast<void (*)()>(hook)));
  ASSERT_NE(form, 0);
  DWORD pid = access(form, 1, "E", "id", "items");
  // The order by id makes "n2" the second row, so the hook releases the panel exactly at the step
  // below.
  PLPANELSETORDERBY(pid, "id");
  ASSERT_EQ(PLPANELREQUEST(pid), 10);
  PLPANELNEXT(pid);  // showing "n2" releases the panel under the display
  EXPECT_EQ(PLPANELCOUNT(pid), 0);
  EXPECT_EQ(_FINDOBJECT(form, "_HIDTBL_1", nullptr, nullptr), -1);
  // The first release took the panel with it, so the second half, about clearing, needs a new one.
  pid = access(form, 1, "E", "id", "items");
  PLPANELSETORDERBY(pid, "id");
  ASSERT_EQ(PLPANELREQUEST(pid), 10);
  PLPANELCLEAR(pid);  // emptying the box releases it under the clearing
  EXPECT_EQ(PLPANELCOUNT(pid), 0);
  EXPECT_EQ(_FINDOBJECT(form, "_HIDTBL_1", nullptr, nullptr), -1);
}

TEST_P(PanelTest, AWriteWithoutItsStatementObjectFailsAndWritesNothing) {
  makeItems();
  std::vector<std::string> ids, names;
  HWND form = openForm(itemLines(1, &ids, &names));
  ASSERT_NE(form, 0);
  DWORD pid = access(form, 1, "E", "id", "items");
  PLPANELSETORDERBY(pid, "id");
  PLPANELOPTIONS(pid, panels::kSaveNever);
  ASSERT_EQ(PLPANELREQUEST(pid), 10);
  type(form, "E.NAME.1", "lost");
  // Writes go through this hidden object. With it gone the validation must answer 0 and set an
  // error, rather than report a write that never took place.
  ASSERT_EQ(DELETEOBJECTBYNAME(form, "_HIDSQL_1"), 1);
  EXPECT_EQ(PLPANELVALIDATE(pid, 0), 0);
  EXPECT_NE(PLPANELERROR(pid), 0);
  EXPECT_EQ(rows("SELECT name FROM items WHERE id = 1"), "n1\n");
}

TEST_P(PanelTest, AWriteStartedAgainFromItsOwnEventScriptDoesNothing) {
  makeItems();
  std::vector<std::string> ids, names;
  std::vector<ObjectSpec> objects = itemLines(2, &ids, &names);
  objects.push_back({kPanelKind, "E", {300, 10, 320, 30}, kPanelEvents, "SCRIPT"});
  // Both statement events call the validation again from inside the running one. Without a guard
  // the inner call would start the same write over and over.
  writeScript("PANEL", R"(SUB E(event)
  IF event = 2049 OR event = 2065 THEN a& = PanelValidate(MAKELONG(1, WinGetHandle("")), 0)
END SUB
)");
  HWND form = openForm(objects);
  ASSERT_NE(form, 0);
  DWORD pid = access(form, 1, "E", "id", "items");
  PLPANELSETORDERBY(pid, "id");
  PLPANELOPTIONS(pid, panels::kSaveNever);
  ASSERT_EQ(PLPANELREQUEST(pid), 10);
  // Two changed rows are pending, so the test also shows that the inner calls do not keep the
  // outer validation from reaching the second row.
  type(form, "E.NAME.1", "first");
  type(form, "E.NAME.2", "second");
  EXPECT_EQ(PLPANELVALIDATE(pid, 0), 1);
  EXPECT_EQ(rows("SELECT name FROM items WHERE id <= 2 ORDER BY id"), "first\nsecond\n");
  EXPECT_EQ(PANELMODIFIED(pid), 0);
}

TEST_P(PanelTest, AMastersMoveRequeriesItsDetailAndLinksRefuseCycles) {
  makeOrders();
  std::vector<std::string> items;
  std::vector<ObjectSpec> objects{{kKindInputBox, "O.ORDNO", {10, 10, 100, 30}},
                                  {kKindInputBox, "O.CUSTOMER", {110, 10, 200, 30}}};
  for (const ObjectSpec& spec : lines("L", {"ITEM"}, 3, 60, &items)) objects.push_back(spec);
  std::vector<std::string> numbers, links;
  for (const ObjectSpec& spec : lines("L", {"LINENO"}, 3, 160, &numbers)) objects.push_back(spec);
  for (const ObjectSpec& spec : lines("L", {"ORDNO"}, 3, 240, &links)) objects.push_back(spec);
  HWND form = openForm(objects);
  ASSERT_NE(form, 0);
  DWORD master = access(form, 1, "O", "ordno", "orders");
  DWORD detail = access(form, 2, "L", "lineno", "orderlines");
  ASSERT_NE(master, 0u);
  ASSERT_NE(detail, 0u);
  // The column lists are split at ";" and must pair up one to one. One master column against two
  // detail columns is refused.
  EXPECT_EQ(PLPANELLINK(master, detail, "ordno", "ordno;lineno"), 0);  // the counts differ
  EXPECT_EQ(PLPANELLINK(master, detail, "ordno", "ordno"), 1);
  // The detail already hangs on this master. The reverse link would make each requery start the
  // other without end, and so would a panel linked to itself.
  EXPECT_EQ(PLPANELLINK(detail, master, "ordno", "ordno"), 0);  // a cycle
  EXPECT_EQ(PLPANELLINK(master, master, "ordno", "ordno"), 0);
  PLPANELSETORDERBY(master, "ordno");
  PLPANELSETORDERBY(detail, "lineno");
  // Only the master is requested, yet the detail is filled too: order 1 has the lines apple and
  // pear, and the step to order 2 leaves plum alone.
  EXPECT_EQ(PLPANELREQUEST(master), 2);
  EXPECT_EQ(textOf(form, "O.CUSTOMER"), "Ann");
  EXPECT_EQ(shown(form, items), "apple|pear|");
  PLPANELNEXT(master);
  EXPECT_EQ(textOf(form, "O.CUSTOMER"), "Bob");
  EXPECT_EQ(shown(form, items), "plum||");
  // A new detail row takes the master's key in its link column when it is written.
  PLPANELOPTIONS(detail, panels::kSaveNever);
  type(form, "L.LINENO.2", "4");
  type(form, "L.ITEM.2", "fig");
  EXPECT_EQ(PLPANELVALIDATE(detail, 0), 1);
  EXPECT_EQ(rows("SELECT ordno, item FROM orderlines WHERE lineno = 4"), "2|fig\n");
  EXPECT_EQ(PLPANELUNLINK(detail), 1);
  // After the unlink the master goes back to Ann, but the detail keeps the two lines of order 2.
  PLPANELFIRST(master);
  EXPECT_EQ(shown(form, items), "plum|fig|");
}

TEST_P(PanelTest, ADetailWhoseMasterWasMadeAgainWithoutTheLinkedColumnsHasNoMaster) {
  makeOrders();
  sql("DROP TABLE IF EXISTS people");
  sql("CREATE TABLE people (customer VARCHAR(40) PRIMARY KEY, town VARCHAR(40))");
  sql("INSERT INTO people VALUES ('Ann', 'Rome')");
  // Alias O has boxes for the columns of both orders and people, so panel 1 can be made over
  // either table on the same form.
  HWND form = openForm({{kKindInputBox, "O.ORDNO", {10, 10, 100, 30}},
                        {kKindInputBox, "O.CUSTOMER", {110, 10, 200, 30}},
                        {kKindInputBox, "O.TOWN", {210, 10, 300, 30}},
                        {kKindInputBox, "L.LINENO", {10, 60, 100, 80}},
                        {kKindInputBox, "L.ORDNO", {110, 60, 200, 80}}});
  ASSERT_NE(form, 0);
  DWORD master = access(form, 1, "O", "ordno", "orders");
  DWORD detail = access(form, 2, "L", "lineno", "orderlines");
  ASSERT_EQ(PLPANELLINK(master, detail, "ordno", "ordno"), 1);
  PLPANELSETORDERBY(master, "ordno");
  ASSERT_EQ(PLPANELREQUEST(master), 2);
  // The request on the master has already run the detail's query: two of the three lines belong to
  // order 1.
  EXPECT_EQ(PLPANELCOUNT(detail), 2);
  // The same number made again over a table whose first column is another one: the link's
  // column is gone, so the detail shows every row rather than those of the wrong column.
  ASSERT_EQ(access(form, 1, "O", "customer", "people"), master);
  ASSERT_EQ(PLPANELREQUEST(master), 1);
  EXPECT_EQ(PLPANELREQUEST(detail), 3);
}

TEST_P(PanelTest, SublinksFollowTheRowShownAndLookupsTakeTheUsersTable) {
  makeItems();
  HWND form = openForm({{kKindInputBox, "E.ID", {10, 10, 100, 30}},
                        {kKindInputBox, "E.NAME", {110, 10, 200, 30}},
                        {kKindTable, "NAMED", {10, 40, 200, 120}},
                        {kKindInputBox, "K.ID", {210, 10, 260, 30}},
                        {kKindTable, "LOOK", {210, 40, 380, 120}}});
  ASSERT_NE(form, 0);
  DWORD pid = access(form, 1, "E", "id", "items");
  ASSERT_NE(pid, 0u);
  // A column that the panel does not have is refused.
  EXPECT_EQ(PLPANELSUBLINK(pid, 0, "nosuch", "NAMED", "SELECT name FROM items"), 0);
  // The query has no condition of its own. The sublink narrows it by id to the row shown, so NAMED
  // holds one name at a time.
  EXPECT_EQ(PLPANELSUBLINK(pid, 0, "id", "NAMED", "'SELECT name FROM items'"), 1);
  PLPANELSETORDERBY(pid, "id");
  ASSERT_EQ(PLPANELREQUEST(pid), 10);
  auto named = [&] { return data::objectText(formOfWindow(form), indexOf(form, "NAMED")); };
  EXPECT_EQ(named(), "n1\r\n");
  PLPANELNEXT(pid);
  EXPECT_EQ(named(), "n2\r\n");
  // Asking for the rows again answers ten each time, so repeating the refresh neither adds nor
  // loses rows.
  EXPECT_EQ(PLPANELREFRESH(pid), 10);
  EXPECT_EQ(PLPANELREFRESH(pid), 10);
  PLPANELCLEAR(pid);
  EXPECT_EQ(named(), "");
  // A lookup over the user's own table counts its rows and shows nothing of its own query.
  _SETDATA(form, static_cast<int16_t>(indexOf(form, "LOOK")), NEWTEXTHANDLE("1\tone\r\n2\ttwo\r\n"), kDataText, 0);
  DWORD lookup = access(form, 2, "K", "id", "items");
  ASSERT_NE(lookup, 0u);
  EXPECT_EQ(PLPANELLOOKUP(pid, lookup, "id", "id", 2, "LOOK"), 1);
  EXPECT_EQ(PLPANELCOUNT(lookup), 2);
  EXPECT_EQ(_FINDOBJECT(form, "_HIDTBL_2", nullptr, nullptr), -1);
}

// The date order and separator come from WIN.INI [intl] as the player reads them at its start.
class IntlSettings {
 public:
  // The settings are written first and then read into the task, since the dates follow the task's
  // copy.
  IntlSettings(int order, const char* separator) {
    WriteProfileString("intl", "iDate", std::to_string(order).c_str());
    WriteProfileString("intl", "sDate", separator);
    _INTERNATIONAL(task().intl.bytes);
  }
  ~IntlSettings() {
    // A null value deletes the key. Reading the settings again brings the task back in step, so
    // the next case or test does not inherit this date order.
    WriteProfileString("intl", "iDate", nullptr);
    WriteProfileString("intl", "sDate", nullptr);
    _INTERNATIONAL(task().intl.bytes);
  }
};

// Two dates of other centuries in 8-character date boxes, in each date order: the box shows the
// year's two digits in the order and separator of WIN.INI; a row saved after an edit of another
// column keeps its date and century; a changed date is written in the server's form; a date that
// is no day of the calendar is refused and the row shows the stored date again. The same column
// in an ordinary box shows the server's text, and query by example reads the box's date.
TEST_P(PanelTest, ADateBoxShowsTwoDigitsOfTheYearAndAnUnchangedDateKeepsItsCentury) {
  struct Case {
    int order;
    const char* separator;
    const char* shown[2];
    const char* changed;      // the first row's date typed as 2024-03-16
    const char* impossible;   // the 31st of February 1999
  } cases[] = {
      {0, "/", {"03/15/24", "03/01/45"}, "03/16/24", "02/31/99"},
      {1, ".", {"15.03.24", "01.03.45"}, "16.03.24", "31.02.99"},
      {2, "-", {"24-03-15", "45-03-01"}, "24-03-16", "99-02-31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    // Lives for one turn of the loop, so the settings are put back even when an ASSERT leaves the
    // test early.
    IntlSettings intl(c.order, c.separator);
    sql("DROP TABLE IF EXISTS events");
    sql("CREATE TABLE events (id INTEGER PRIMARY KEY, day DATE, note VARCHAR(20))");
    sql("INSERT INTO events VALUES (1, '2024-03-15', 'a'), (2, '1945-03-01', 'b')");
    std::vector<std::string> ids, days, notes;
    std::vector<ObjectSpec> objects = lines("E", {"ID"}, 2, 10, &ids);
    for (const ObjectSpec& spec : lines("E", {"DAY"}, 2, 70, &days)) objects.push_back(spec);
    for (const ObjectSpec& spec : lines("E", {"NOTE"}, 2, 130, &notes)) objects.push_back(spec);
    objects.push_back({kKindInputBox, "R.ID", {10, 200, 60, 220}});
    objects.push_back({kKindInputBox, "R.DAY", {70, 200, 200, 220}});
    HWND form = openForm(objects, [](HGLOBAL record) {
      FormView view(record);
      // Objects are numbered from 0 in the order they were added: the two ID boxes are 0 and 1, so
      // the DAY boxes are 2 and 3. Adding boxes in front of them would shift these numbers.
      for (int index : {2, 3}) {  // E.DAY.1 and E.DAY.2
        platform::LockedBlock<uint8_t> locked(view.object(index).props());
        uint8_t* p = locked.get();
        // The properties are changed in the form's record while it is locked. A length of 8 just
        // fits a date such as 03/15/24.
        putU32(p, input_box::kInputFlags, kInputDate);
        putU16(p, input_box::kMaxLength, 8);
      }
    });
    ASSERT_NE(form, 0);
    DWORD dated = access(form, 1, "E", "id", "events");
    DWORD raw = access(form, 2, "R", "id", "events");
    ASSERT_NE(dated, 0u);
    ASSERT_NE(raw, 0u);
    PLPANELSETORDERBY(dated, "id");
    PLPANELOPTIONS(dated, panels::kSaveNever);
    ASSERT_EQ(PLPANELREQUEST(dated), 2);
    ASSERT_EQ(PLPANELREQUEST(raw), 2);
    EXPECT_EQ(shown(form, days), std::string(c.shown[0]) + "|" + c.shown[1]);
    // Only the first ten characters, the date itself, are compared, whatever text may follow them.
    EXPECT_EQ(textOf(form, "R.DAY").substr(0, 10), "2024-03-15");
    type(form, "E.NOTE.1", "x");
    type(form, "E.NOTE.2", "y");
    EXPECT_EQ(PLPANELVALIDATE(dated, 0), 1);
    // Only the notes were edited. Were the dates rebuilt from the two digits shown, 45 could come
    // back in another century, so 1945-03-01 is the telling row.
    EXPECT_EQ(rows("SELECT day, note FROM events ORDER BY id"), "2024-03-15|x\n1945-03-01|y\n");
    type(form, "E.DAY.1", c.changed);
    EXPECT_EQ(PLPANELVALIDATE(dated, 0), 1);
    EXPECT_EQ(rows("SELECT day FROM events WHERE id = 1"), "2024-03-16\n");
    type(form, "E.DAY.2", c.impossible);
    EXPECT_EQ(PLPANELVALIDATE(dated, 0), 0);
    EXPECT_EQ(rows("SELECT day FROM events WHERE id = 2"), "1945-03-01\n");
    EXPECT_EQ(textOf(form, "E.DAY.2"), c.shown[1]);
    PLPANELENTERQUERY(dated);
    // Row 1 was changed to this date above, so the two-digit text finds exactly that row.
    SetWindowText(windowOf(form, "E.DAY.1"), c.changed);
    EXPECT_EQ(PLPANELREQUEST(dated), 1);
    // The form is closed and its messages are worked off before the next case drops the table and
    // opens a form of the same name.
    DestroyWindow(form);
    PltPumpUntilIdle();
  }
}

TEST_P(PanelTest, TheFormMasterSelectsPagesAndWritesAtOnce) {
  makeItems();
  writeForm("MASTER", "Master",
            {{kKindInputBox, "ID", {10, 10, 100, 30}}, {kKindInputBox, "NAME", {110, 10, 300, 30}}});
  HWND form = open("MASTER");
  ASSERT_NE(form, 0);
  const ServerUnderTest& server = GetParam();
  ASSERT_EQ(data::SQLAUTOCONNECT(form, server.serverText().c_str(), server.user.c_str(), server.password.c_str(),
                                 server.database().c_str()),
            1);
  // Sends a form command as a form would, so the test covers the commands as well as the direct
  // calls.
  auto command = [&](WORD code, const char* text1 = "", const char* text2 = "") {
    EXECFORMCOMMAND(form, -1, code, 0, text1, text2);
  };
  // No panel number or alias is given: the form master is panel 1, as the id built below shows,
  // and its boxes bear the bare column names.
  _PLSQLACCESS(form, "id", "items");
  DWORD pid = MAKELONG(1, static_cast<WORD>(form));
  ASSERT_EQ(PLPANELSTATUS(pid) & 0, 0);
  ASSERT_EQ(PLPANELOPTIONS(pid, 0x72), 1);
  SetWindowText(windowOf(form, "ID"), "3");
  _PLFORMREQUEST(form);
  EXPECT_EQ(_PLFORMCOUNT(form), 1);
  EXPECT_EQ(textOf(form, "NAME"), "n3");
  SetWindowText(windowOf(form, "ID"), "");
  // The star stands for any ending. ID was emptied first, since the old condition on 3 would
  // otherwise still apply.
  SetWindowText(windowOf(form, "NAME"), "n1*");
  command(script::kCmdFormRequest);
  EXPECT_EQ(_PLFORMCOUNT(form), 2);  // n1 and n10
  command(script::kCmdFormNext);
  EXPECT_EQ(textOf(form, "ID"), "10");
  command(script::kCmdFormNext);  // wraps to the start
  EXPECT_EQ(textOf(form, "ID"), "1");
  SetWindowText(windowOf(form, "NAME"), "first's");
  command(script::kCmdFormUpdate);
  EXPECT_EQ(rows("SELECT name FROM items WHERE id = 1"), "first's\n");
  SetWindowText(windowOf(form, "ID"), "12");
  SetWindowText(windowOf(form, "NAME"), "twelve");
  command(script::kCmdFormInsert);
  EXPECT_EQ(rows("SELECT name FROM items WHERE id = 12"), "twelve\n");
  // A pattern typed into a field is no value: the column is written as NULL.
  SetWindowText(windowOf(form, "ID"), "13");
  SetWindowText(windowOf(form, "NAME"), "*abc");
  command(script::kCmdFormInsert);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM items WHERE id = 13 AND name IS NULL"), "1\n");
  SetWindowText(windowOf(form, "ID"), "12");
  command(script::kCmdFormRequest);
  ASSERT_EQ(_PLFORMCOUNT(form), 1);
  // The extra statement runs along with the deletion. The checks look for both effects, row 12
  // gone and row 2 renamed.
  _PLFORMDELETE(form, 1, " /B", "UPDATE items SET name = 'before' WHERE id = 2");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM items WHERE id = 12"), "0\n");
  EXPECT_EQ(rows("SELECT name FROM items WHERE id = 2"), "before\n");
  EXPECT_EQ(_PLFORMCOUNT(form), 0);
}

TEST_P(PanelTest, ScriptsReachThePanelsThroughTheirBuiltIns) {
  makeItems();
  std::vector<std::string> names;
  std::vector<ObjectSpec> objects = lines("E", {"NAME"}, 3, 10, &names);
  objects.push_back({kKindButton, "Go", {300, 10, 380, 40}, kEventClick, "SCRIPT"});
  writeForm("SCRIPTED", "Scripted", objects);
  const ServerUnderTest& server = GetParam();
  // The connection values are pasted between double quotes in the script, so none of them may
  // contain a double quote.
  writeScript("SCRIPTED", "SUB Go(event)\nc& = SQLAutoConnect(\"" + server.serverText() + "\", \"" + server.user +
                              "\", \"" + server.password + "\", \"" + server.database() + "\")\n" + R"(
  p& = PanelAccess(WinGetHandle(""), 4, "E", c&, "id", "items")
  r$ = STR$(PanelSetWhereClause(p&, "id > 5")) + ";" + STR$(PanelSetOrderBy(p&, "id DESC"))
  r$ = r$ + ";" + STR$(PanelRequest(p&)) + ";" + PanelGetWhereClause$(p&) + ";" + PanelGetOrderBy$(p&)
  r$ = r$ + ";" + STR$(PanelNext(p&)) + ";" + STR$(PanelCount(p&)) + ";" + STR$(PanelStatus(p&))
  r$ = r$ + ";" + STR$(PanelReleaseAccess(p&)) + ";" + STR$(PanelCount(p&))
  SetTitle r$
END SUB
)");
  HWND form = open("SCRIPTED");
  ASSERT_NE(form, 0);
  // Reset before the click, so that the check at the end speaks only of the built-ins this script
  // calls.
  script::scriptState().lastPlaceholderCode = 0;
  clickObject(form, "Go");
  // In order: both clauses accepted (1;1), five rows with an id above 5, the two clauses read
  // back, the step forward (1), the count (5), the status (0), the release (1) and the count of
  // the released panel (0).
  EXPECT_EQ(titleOf(form), "1;1;5;id > 5;id DESC;1;5;0;1;0");
  EXPECT_EQ(script::scriptState().lastPlaceholderCode, 0);
}

TEST_P(PanelTest, AccessRefusesWhatItCannotHold) {
  makeItems();
  std::vector<std::string> names;
  HWND form = openForm(lines("E", {"NAME"}, 1, 10, &names));
  ASSERT_NE(form, 0);
  std::string keys;
  // Builds "k0;k1;...;k20;", a list of 21 key columns, which is more than a panel takes.
  for (int i = 0; i < 21; ++i) keys += "k" + std::to_string(i) + ";";
  EXPECT_EQ(access(form, 1, "E", keys.c_str(), "items"), 0u);
  EXPECT_EQ(access(form, 1, "E", "id", std::string(80, 't').c_str()), 0u);
  EXPECT_EQ(access(form, -1, "E", "id", "items"), 0u);
  EXPECT_EQ(access(form, 1, "E", "id", "nosuchtable"), 0u);
  // None of the refused calls may leave a hidden table behind.
  EXPECT_EQ(_FINDOBJECT(form, "_HIDTBL_1", nullptr, nullptr), -1);
  DWORD pid = access(form, 1, "E", "id", "items");
  ASSERT_NE(pid, 0u);
  // A clause of 256 characters is refused as too long.
  EXPECT_EQ(PLPANELSETWHERECLAUSE(pid, std::string(256, 'w').c_str()), 0);
  // A null text from C clears the clause.
  char clause[300] = "x";
  EXPECT_EQ(PLPANELSETWHERECLAUSE(pid, "id > 1"), 1);
  EXPECT_EQ(PLPANELSETWHERECLAUSE(pid, nullptr), 1);
  // The buffer held "x" beforehand, so the empty text proves that the call really wrote the
  // cleared clause.
  EXPECT_EQ(PLPANELGETWHERECLAUSE(pid, clause), 1);
  EXPECT_STREQ(clause, "");
  EXPECT_EQ(PLPANELSETORDERBY(pid, nullptr), 1);
  EXPECT_EQ(PLPANELOPTIONS(pid, 3), 1);
  EXPECT_EQ(PLPANELOPTIONS(pid, 0x23), 1);
  EXPECT_EQ(PLPANELADDROW(pid), 0);  // 0x21: no new rows
}

// Every test runs once for each server. The server's name ends the test's name, so it may hold
// only characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Servers, PanelTest, ::testing::Values(kQuadServer, kPgServer),
                         [](const ::testing::TestParamInfo<ServerUnderTest>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plt::testing
