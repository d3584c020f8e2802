// The SQL built-ins through scripts compiled by PLTCOMP on a headless running form, against the
// local driver (SQLite) and a PostgreSQL server of the tests' own: hostile typed values reach the
// database intact, query rows and titles land in a table exactly as sqlite3 and psql print them,
// long values make the round trip, and single values, edit-box rows and reports work.
#include <filesystem>
#include <fstream>

#include "data/object_texts.h"
#include "running_test_support.h"
#include "model/object_data.h"
#include "model/table_cells.h"
#include "pltdll/sheet_exports.h"
#include "server_fixtures.h"

void PrintTo(const ServerUnderTest& server, std::ostream* out) { *out << server.name; }

namespace plt::testing {
namespace {

constexpr RECT kButtonRect{20, 20, 120, 50};

class SqlScriptTest : public RunningFormTest, public ::testing::WithParamInterface<ServerUnderTest> {
 protected:
  void SetUp() override {
    std::string why = GetParam().unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    RunningFormTest::SetUp();
  }

  // SQLAutoConnect with the server's texts, as a script line.
  std::string connectLine() const {
    const ServerUnderTest& server = GetParam();
    return "c& = SQLAutoConnect(\"" + server.serverText() + "\", \"" + server.user + "\", \"" +
           server.password + "\", \"" + server.database() + "\")\n";
  }

  // Opens a form of the objects and a button "Go" whose script is the body (after connecting);
  // `prepare` may fill objects before the click. Answers the form; its title is the script's answer.
  HWND run(std::vector<ObjectSpec> objects, const std::string& body,
           const std::function<void(HWND)>& prepare = nullptr) {
    objects.push_back({kKindButton, "Go", kButtonRect, kEventClick, "SCRIPT"});
    writeForm("SQL", "Sql", objects);
    writeScript("SQL", "SUB Go(event)\n" + connectLine() + body + "\nEND SUB\n");
    HWND form = open("SQL");
    if (form == 0) return 0;
    if (prepare) prepare(form);
    clickObject(form, "Go");
    return form;
  }

  static std::string textOf(HWND form, const char* name) {
    return data::objectText(formOfWindow(form), indexOf(form, name));
  }
  static std::string titlesOf(HWND form, const char* name) {
    HGLOBAL titles = TABLETITLESTEXT(formOfWindow(form), indexOf(form, name));
    std::string text = data::blockText(titles);
    if (titles != 0) GlobalFree(titles);
    return text;
  }
  // The server's own program's output turned into a table's rows: TAB between cells, CR LF rows.
  static std::string asRows(const std::string& printed) {
    std::string rows;
    for (char c : printed) rows += c == '|' ? std::string("\t") : c == '\n' ? std::string("\r\n") : std::string(1, c);
    return rows;
  }
};

TEST_P(SqlScriptTest, HostileTypedValuesReachTheDatabaseIntactAndQueryRowsMatchTheServersProgram) {
  const std::string name = "O'Brien ~NOTE~ \"x\"'); DROP TABLE people; --";
  std::string note = std::string(300, 'q') + "'~\r\nsecond ' line";
  HWND form = run({{kKindEditBox, "NAME", {20, 60, 200, 80}}, {kKindEditBox, "NOTE", {20, 90, 200, 110}},
                   {kKindTable, "ROWS", {20, 120, 300, 250}}},
                  R"SQL(r$ = STR$(c&)
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "DROP TABLE IF EXISTS people"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "CREATE TABLE people (id INTEGER, name VARCHAR(400), note VARCHAR(400))"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "INSERT INTO people VALUES (1, '~NAME~', '~NOTE~')"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "INSERT INTO people VALUES (2, ~NAME~, 'plain')"))
  r$ = r$ + ";" + STR$(SQLQuery(c&, "ROWS", "SELECT id, name FROM people ORDER BY id"))
  SetTitle r$)SQL",
                  [&](HWND f) {
                    _SETDATA(f, indexOf(f, "NAME"), NEWTEXTHANDLE(name.c_str()), kDataText, 0);
                    _SETDATA(f, indexOf(f, "NOTE"), NEWTEXTHANDLE(note.c_str()), kDataText, 0);
                  });
  ASSERT_NE(form, 0);
  EXPECT_EQ(titleOf(form), "1;1;1;1;1;1");
  // The edit box's value goes without its CR; the database holds every other byte.
  std::string stored = note;
  stored.erase(stored.find('\r'), 1);
  EXPECT_EQ(GetParam().programOutput("SELECT id FROM people ORDER BY id"), "1\n2\n");
  EXPECT_EQ(GetParam().programOutput("SELECT name FROM people WHERE id = 1"), name + "\n");
  EXPECT_EQ(GetParam().programOutput("SELECT name FROM people WHERE id = 2"), name + "\n");
  EXPECT_EQ(GetParam().programOutput("SELECT note FROM people WHERE id = 1"), stored + "\n");
  EXPECT_EQ(textOf(form, "ROWS"), asRows(GetParam().programOutput("SELECT id, name FROM people ORDER BY id")));
  EXPECT_EQ(titlesOf(form, "ROWS"), "id\tname\r\n");
}

// A query into a spreadsheet object gives the sheet the result's column titles and count.
TEST_P(SqlScriptTest, AQueryIntoASpreadsheetSetsItsColumnTitles) {
  HWND form = run({{kKindSpreadsheet, "SHEET", {20, 60, 400, 250}}},
                  R"SQL(r$ = STR$(SQLExec(c&, "", "DROP TABLE IF EXISTS towns"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "CREATE TABLE towns (town VARCHAR(40), people INTEGER)"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "INSERT INTO towns VALUES ('Ely', 20000), ('Rye', 9000)"))
  r$ = r$ + ";" + STR$(SQLQuery(c&, "SHEET", "SELECT town, people FROM towns ORDER BY town"))
  SetTitle r$)SQL");
  ASSERT_NE(form, 0);
  EXPECT_EQ(titleOf(form), "1;1;1;1");
  HWND sheet;
  {
    FormView view(formOfWindow(form));
    sheet = view.object(indexOf(form, "SHEET")).window();
  }
  ASSERT_NE(sheet, 0);
  char text[64];
  EXPECT_EQ(SSGETMAXCOLS(sheet), 2);
  SSGETDATA(sheet, 1, -32767, text);
  EXPECT_STREQ(text, "town");
  SSGETDATA(sheet, 2, -32767, text);
  EXPECT_STREQ(text, "people");
  SSGETDATA(sheet, 1, 2, text);
  EXPECT_STREQ(text, "Rye");
}

TEST_P(SqlScriptTest, TitlesModeOffLeavesTheTitlesAndABadStatementAnswersItsError) {
  HWND form = run({{kKindTable, "ROWS", {20, 60, 300, 200}}},
                  R"SQL(r$ = STR$(SQLSetTitles(0)) + ";" + STR$(SQLQuery(c&, "ROWS", "SELECT 7 AS seven"))
  r$ = r$ + ";" + STR$(SQLQuery(c&, "ROWS", "SELEC nothing"))
  IF SQLError(0) <> 0 THEN r$ = r$ + ";error"
  IF LEN(SQLErrMsg$(c&)) > 0 THEN r$ = r$ + ";text"
  r$ = r$ + ";" + STR$(SQLSetTitles(1))
  SetTitle r$)SQL");
  ASSERT_NE(form, 0);
  EXPECT_EQ(titleOf(form), "1;1;0;error;text;0");
  EXPECT_EQ(titlesOf(form, "ROWS").substr(0, 2), "A ");
}

TEST_P(SqlScriptTest, FetchedValuesEditBoxLinesAndCatalogs) {
  HWND form = run({{kKindEditBox, "TEXT", {20, 60, 300, 100}}, {kKindTable, "COLS", {20, 110, 300, 250}},
                   {kKindEditBox, "LONGQ", {320, 60, 400, 80}}, {kKindEditBox, "LFQ", {320, 90, 400, 110}}},
                  R"SQL(r$ = STR$(SQLExec(c&, "", "DROP TABLE IF EXISTS nums"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "CREATE TABLE nums (n INTEGER, label VARCHAR(400))"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "INSERT INTO nums VALUES (41, 'a'), (42, 'b')"))
  r$ = r$ + ";" + STR$(SQLQuery(c&, "", "SELECT n, label FROM nums ORDER BY n"))
  r$ = r$ + ";" + STR$(SQLFetchRow(c&, "", 2)) + ";" + STR$(SQLValLong(c&, 1)) + ";" + SQLValString$(c&, 2, 0)
  r$ = r$ + ";" + STR$(SQLValInt(c&, 0)) + ";" + STR$(SQLFetchRow(c&, "", 3))
  r$ = r$ + ";" + STR$(SQLQuery(c&, "TEXT", "LFQ"))
  r$ = r$ + ";" + STR$(SQLSysCat(c&, "nums", "COLS", 2))
  r$ = r$ + ";" + STR$(SQLQuery(c&, "", "LONGQ")) + ";" + STR$(SQLFetchRow(c&, "", 0))
  r$ = r$ + ";" + STR$(LEN(SQLValString$(c&, 1, 0)))
  r$ = r$ + ";" + STR$(SQLQuery(123, "", "SELECT 1")) + ";" + STR$(SQLGetCursor(c&) - 10 * c&)
  SetTitle r$)SQL",
                  [](HWND f) {
                    std::string longQuery = "SELECT '" + std::string(300, 'x') + "'";
                    _SETDATA(f, indexOf(f, "LONGQ"), NEWTEXTHANDLE(longQuery.c_str()), kDataText, 0);
                    _SETDATA(f, indexOf(f, "LFQ"), NEWTEXTHANDLE("SELECT 'one\ntwo'"), kDataText, 0);
                  });
  ASSERT_NE(form, 0);
  EXPECT_EQ(titleOf(form), "1;1;1;1;1;42;b;0;0;1;1;1;1;255;0;1");
  EXPECT_EQ(textOf(form, "TEXT"), "one\r\ntwo\r\n");
  EXPECT_EQ(data::objectTextAt(form, indexOf(form, "COLS"), 1, 4), "n");
  EXPECT_EQ(data::objectTextAt(form, indexOf(form, "COLS"), 2, 4), "label");
}

TEST_P(SqlScriptTest, ALongValueMakesTheRoundTripThroughFiles) {
  std::string blob(100000, '\0');
  for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<char>(33 + (i * 7) % 94);
  std::ofstream(dir_ / "IN.BIN", std::ios::binary).write(blob.data(), static_cast<std::streamsize>(blob.size()));
  HWND form = run({}, R"SQL(r$ = STR$(SQLExec(c&, "", "DROP TABLE IF EXISTS blobs"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "CREATE TABLE blobs (id INTEGER, data TEXT)"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "INSERT INTO blobs VALUES (1, '')"))
  r$ = r$ + ";" + STR$(SQLWriteBlob(c&, "blobs", "data", "id = 1", "R:\IN.BIN"))
  r$ = r$ + ";" + STR$(SQLReadBlob(c&, "blobs", "data", "id = 1", "R:\OUT.BIN"))
  SetTitle r$)SQL");
  ASSERT_NE(form, 0);
  EXPECT_EQ(titleOf(form), "1;1;1;1;100000");
  std::ifstream back(dir_ / "OUT.BIN", std::ios::binary);
  std::string read((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(read == blob) << "read " << read.size() << " bytes";
}

// The script's ANSI texts reach the server as UTF-8 and the server's come back as ANSI, inside a
// transaction whose calls answer 1; a real comes back with every digit of its double.
TEST_P(SqlScriptTest, AccentedTextsAndFullRealsMakeTheRoundTripInATransaction) {
  GetParam().programOutput("DROP TABLE IF EXISTS clients; CREATE TABLE clients (id INTEGER, name VARCHAR(40), "
                           "balance DOUBLE PRECISION); INSERT INTO clients VALUES (1, 'Jos\u00E9', 12345678901234.123456)");
  HWND form = run({{kKindEditBox, "NAME", {20, 60, 200, 80}}, {kKindTable, "ROWS", {20, 90, 300, 200}}},
                  R"SQL(r$ = STR$(SQLBegTran(c&))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "INSERT INTO clients VALUES (2, '~NAME~', 0.5)"))
  r$ = r$ + ";" + STR$(SQLCommit(c&))
  r$ = r$ + ";" + STR$(SQLQuery(c&, "ROWS", "SELECT name FROM clients ORDER BY id"))
  r$ = r$ + ";" + STR$(SQLQuery(c&, "", "SELECT balance FROM clients WHERE id = 1")) + ";" + STR$(SQLFetchRow(c&, "", 0))
  IF SQLValReal(c&, 1) = 12345678901234.123456 THEN r$ = r$ + ";exact"
  SetTitle r$)SQL",
                  [](HWND f) { _SETDATA(f, indexOf(f, "NAME"), NEWTEXTHANDLE("M\xFCller"), kDataText, 0); });
  ASSERT_NE(form, 0);
  EXPECT_EQ(titleOf(form), "1;1;1;1;1;1;exact");
  EXPECT_EQ(GetParam().programOutput("SELECT name FROM clients WHERE id = 2"), "M\u00FCller\n");
  EXPECT_EQ(textOf(form, "ROWS"), "Jos\xE9\r\nM\xFCller\r\n");
}

// Reals read by a script, row by row and into a table, come as the server's own text of them:
// whole numbers, fractions, the edges where the text turns to an exponent, negative values.
TEST_P(SqlScriptTest, FetchedRealsComeAsTheServersOwnText) {
  GetParam().programOutput("DROP TABLE IF EXISTS reals; CREATE TABLE reals (id INTEGER, v DOUBLE PRECISION); "
                           "INSERT INTO reals VALUES (1, 0.5), (2, 3.0), (3, -2.5), (4, 1234.25), (5, 0.0001), "
                           "(6, 0.00001), (7, 999999999999999.0), (8, 1e15), (9, 0.1), (10, 0), (11, 42.125)");
  HWND form = run({{kKindTable, "ROWS", {20, 60, 300, 200}}},
                  R"SQL(r$ = STR$(SQLQuery(c&, "ROWS", "SELECT v FROM reals ORDER BY id"))
  got& = 0
  differ& = 0
  IF SQLQuery(c&, "", "SELECT v FROM reals ORDER BY id") <> 0 THEN
    WHILE SQLFetchRow(c&, "", 0) <> 0
      got& = got& + 1
      IF SQLValString$(c&, 1, 0) <> GetText$("ROWS", got&, 1) THEN differ& = differ& + 1
    WEND
  END IF
  SetTitle r$ + ";" + LTRIM$(STR$(got&)) + ";" + LTRIM$(STR$(differ&)))SQL");
  ASSERT_NE(form, 0);
  EXPECT_EQ(titleOf(form), "1;11;0");
  EXPECT_EQ(textOf(form, "ROWS"), asRows(GetParam().programOutput("SELECT CAST(v AS TEXT) FROM reals ORDER BY id")));
}

// Typed into an input box, a text with the list separator, blanks and a TAB reaches the table
// as it stands, inside a literal and outside one.
TEST_P(SqlScriptTest, AnInputBoxValueReachesTheTableWhole) {
  HWND form = run({{kKindInputBox, "Customer", {20, 60, 200, 80}}, {kKindInputBox, "Note", {20, 90, 200, 110}}},
                  R"SQL(r$ = STR$(SQLExec(c&, "", "DROP TABLE IF EXISTS names"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "CREATE TABLE names (id INTEGER, name VARCHAR(80))"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "INSERT INTO names VALUES (1, '~Customer~')"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "INSERT INTO names VALUES (2, ~Customer~)"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "INSERT INTO names VALUES (3, ~Note~)"))
  SetTitle r$)SQL",
                  [](HWND f) {
                    _PLSETFOCUS(f, "Customer");
                    PltPumpUntilIdle();
                    PltTestType(" Smith; John ");
                    PltPumpUntilIdle();
                    SetWindowText(windowOf(f, "Note"), "a\tb;c");
                  });
  ASSERT_NE(form, 0);
  EXPECT_EQ(titleOf(form), "1;1;1;1;1");
  EXPECT_EQ(GetParam().programOutput("SELECT name FROM names ORDER BY id"), " Smith; John \n Smith; John \na\tb;c\n");
}

// Hostile values in statements whose comments hold quotes, after a minus sign, inside and
// outside literals: each statement deletes only the rows its condition names with the value
// read as a value (on PostgreSQL a text compared with a number is refused, deleting nothing).
TEST_P(SqlScriptTest, HostileValuesStayValuesWhateverTheStatementAroundThem) {
  const char* const shapes[] = {
      "DELETE FROM t@ WHERE k = -- the customer's row\" + CHR$(13) + CHR$(10) + \"~V~",
      "DELETE FROM t@ WHERE k = 100-~V~ AND v = 'never'",
      "DELETE FROM t@ WHERE k = /* it's */ ~V~",
      "DELETE FROM t@ WHERE v = '~V~'",
      "DELETE FROM t@ WHERE k IN (~V~, 0)",
  };
  struct Case {
    const char* value;
    int deleted[5];  // the key each shape deletes, 0 for none
  } cases[] = {
      {"999 OR 1=1", {0, 0, 0, 0, 0}},       {"-1", {0, 101, 0, 0, 0}},       {"3", {3, 0, 3, 0, 3}},
      {"v2' OR 'a'='a", {0, 0, 0, 0, 0}},    {"v2", {0, 0, 0, 2, 0}},         {"*/ OR 1=1 /*", {0, 0, 0, 0, 0}},
      {"1 -- x", {0, 0, 0, 0, 0}},           {"a;b\tc", {0, 0, 0, 0, 0}},
  };
  std::vector<ObjectSpec> objects;
  std::vector<std::string> boxes;
  for (size_t i = 0; i < std::size(cases); ++i) boxes.push_back("V" + std::to_string(i));
  std::string body = "r$ = \"\"\n";
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string& box = boxes[i];
    objects.push_back({kKindInputBox, box.c_str(), {20, static_cast<int16_t>(60 + 25 * i), 200, static_cast<int16_t>(80 + 25 * i)}});
    for (size_t k = 0; k < std::size(shapes); ++k) {
      std::string table = "t" + std::to_string(k) + "x" + std::to_string(i);
      body += "  r& = SQLExec(c&, \"\", \"DROP TABLE IF EXISTS " + table + "\")\n";
      body += "  r& = SQLExec(c&, \"\", \"CREATE TABLE " + table + " (k INTEGER, v VARCHAR(40))\")\n";
      body += "  r& = SQLExec(c&, \"\", \"INSERT INTO " + table +
              " VALUES (1, 'v1'), (2, 'v2'), (3, 'v3'), (100, 'v100'), (101, 'never')\")\n";
      std::string statement = shapes[k];
      statement.replace(statement.find('@'), 1, std::to_string(k) + "x" + std::to_string(i));
      statement.replace(statement.find("~V~"), 3, "~" + box + "~");
      body += "  r& = SQLExec(c&, \"\", \"" + statement + "\")\n";
    }
  }
  body += "  SetTitle \"done\"";
  HWND form = run(objects, body, [&](HWND f) {
    for (size_t i = 0; i < std::size(cases); ++i) SetWindowText(windowOf(f, boxes[i].c_str()), cases[i].value);
  });
  ASSERT_NE(form, 0);
  ASSERT_EQ(titleOf(form), "done");
  for (size_t i = 0; i < std::size(cases); ++i) {
    for (size_t k = 0; k < std::size(shapes); ++k) {
      std::string expected;
      for (int key : {1, 2, 3, 100, 101}) {
        if (key != cases[i].deleted[k]) expected += std::to_string(key) + "\n";
      }
      std::string table = "t" + std::to_string(k) + "x" + std::to_string(i);
      EXPECT_EQ(GetParam().programOutput("SELECT k FROM " + table + " ORDER BY k"), expected)
          << shapes[k] << " with " << cases[i].value;
    }
  }
}

// A long cell inside a literal that goes on after the reference: the whole literal is one value.
TEST_P(SqlScriptTest, ALongValueInsideALiteralThatGoesOnIsBoundWhole) {
  const std::string longText(9997, 'w');
  HWND form = run({{kKindTable, "Orders", {20, 60, 300, 200}}, {kKindTable, "ROWS", {20, 210, 300, 300}}},
                  R"SQL(r$ = STR$(SQLExec(c&, "", "DROP TABLE IF EXISTS notes"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "CREATE TABLE notes (id INTEGER, body TEXT)"))
  r$ = r$ + ";" + STR$(SQLExec(c&, "", "INSERT INTO notes VALUES (1, '~Orders(1,2)~ and more'), (2, 'short')"))
  r$ = r$ + ";" + STR$(SQLQuery(c&, "ROWS", "SELECT id FROM notes WHERE body LIKE '~Orders(1,2)~%' ORDER BY id"))
  SetTitle r$)SQL",
                  [&](HWND f) {
                    std::string rows = "1\t" + longText + "\r\n";
                    _SETDATA(f, indexOf(f, "Orders"), NEWTEXTHANDLE(rows.c_str()), kDataText, 0);
                  });
  ASSERT_NE(form, 0);
  EXPECT_EQ(titleOf(form), "1;1;1;1");
  EXPECT_EQ(GetParam().programOutput("SELECT length(body) FROM notes ORDER BY id"), "10006\n5\n");
  EXPECT_EQ(textOf(form, "ROWS"), "1\r\n");
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlScriptTest, ::testing::Values(kQuadServer, kPgServer),
                         [](const ::testing::TestParamInfo<ServerUnderTest>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plt::testing
