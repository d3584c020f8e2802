// The same statements against every server driver, sent as a program sends them: connection
// windows of PLTSQL, request blocks with host variables, rows and titles read back from the
// answers, and the database then read with the server's own program.
#include <cmath>
#include <cstring>

#include "kernel/locked_block.h"
#include "server_fixtures.h"
#include "sql_harness.h"

// Servers print by name in the tests' output.
void PrintTo(const ServerUnderTest& server, std::ostream* out) { *out << server.name; }

namespace {

// The answer to one request, taken apart. ok comes from the titles handle and not from the rows,
// so a statement that yields no rows still counts as done.
struct Answer {
  bool ok;
  std::string rows, titles;
};

// One statement of a table-driven run with the exact texts it must give. A failed statement gives
// neither rows nor titles, while one without result columns gives a bare line end as its titles.
struct Step {
  const char* sql;
  std::vector<std::string> values;
  bool ok;
  const char* rows;
  const char* titles;
};

// A request block (count, text, values) as the core builds it.
HGLOBAL hostRequest(const std::string& sql, const std::vector<std::string>& values) {
  // The block has room for at least one value handle even when there are no values: none gives 6
  // bytes, two give 8. GHND zeroes the memory, so an unused slot reads as 0.
  HGLOBAL block = GlobalAlloc(GHND | GMEM_SHARE, static_cast<DWORD>(4 + 2 * std::max<size_t>(values.size(), 1)));
  platform::LockedBlock<BYTE> blockLock(block);
  BYTE* bytes = blockLock.get();
  auto put = [&](size_t at, const std::string& text) {
    // The extra byte stays zero from the allocation and ends the text, since the copy covers the
    // characters alone.
    HGLOBAL handle = GlobalAlloc(GHND | GMEM_SHARE, static_cast<DWORD>(text.size() + 1));
    memcpy(platform::LockedBlock<>(handle).get(), text.data(), text.size());
    // A handle is stored as 16 bits, low byte first: 0x1234 becomes 34 12. freeHostRequest puts it
    // together the same way.
    bytes[at] = LOBYTE(handle);
    bytes[at + 1] = HIBYTE(handle);
  };
  // The count fills a single byte, so a request can carry at most 255 values. The text handle
  // follows at offset 2 and value k at offset 4 + 2k.
  bytes[0] = static_cast<BYTE>(values.size());
  put(2, sql);
  for (size_t k = 0; k < values.size(); ++k) put(4 + 2 * k, values[k]);
  return block;
}

// Releases what hostRequest allocated: the text, each value and then the block itself. It must run
// after the request has been answered, as the block refers to the texts by handle.
void freeHostRequest(HGLOBAL block) {
  platform::LockedBlock<const BYTE> blockLock(block);
  const BYTE* bytes = blockLock.get();
  // One handle for the statement text comes on top of the counted values, so a request with two
  // values owns three.
  size_t handles = 1 + bytes[0];
  std::vector<HGLOBAL> owned;
  for (size_t k = 0; k < handles; ++k) owned.push_back(static_cast<HGLOBAL>(bytes[2 + 2 * k] | (bytes[3 + 2 * k] << 8)));
  // The handles are copied out by now. The pointer into the block is not used after this unlock,
  // and the block is unlocked before it is freed.
  blockLock.unlock();
  for (HGLOBAL handle : owned) GlobalFree(handle);
  GlobalFree(block);
}

std::string upper(std::string text) {
  // toupper takes values of unsigned char; a negative char passed directly would be undefined
  // behaviour.
  for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}

// Gives two upper-case digits per byte. The loop reads bytes as unsigned, so 0xFC indexes digits
// 15 and 12 and gives "FC"; a signed char would index before the table.
std::string hexOf(const std::string& text) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : text) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// Runs each test once per server on a connection of its own. Tests go through send() and its
// wrappers for messages that carry a request block, and call SendMessage directly for the others.
class DriverTableTest : public SqlTest, public ::testing::WithParamInterface<ServerUnderTest> {
 protected:
  void SetUp() override {
    SqlTest::SetUp();
    std::string why = GetParam().unavailable();
    // A skip or a failed assertion in SetUp keeps the test body from running, so the tests may
    // take a connected window for granted.
    if (!why.empty()) GTEST_SKIP() << why;
    window = newConnection();
    ASSERT_NE(connectTexts(window, GetParam().serverText(), GetParam().user, GetParam().password,
                           GetParam().database()), 0)
        << errorText(window);
  }

  // Sends one request and waits for its answer. The high word is a number whose meaning depends on
  // the message: a row limit for queries and next rows, a row position for fetches, a kind for
  // catalogs.
  Answer send(UINT message, const std::string& sql, const std::vector<std::string>& values = {},
              WORD high = 32000, WPARAM cursor = 0) {
    HGLOBAL block = hostRequest(sql, values);
    LRESULT result = SendMessage(window, message, cursor, MAKELONG(block, high));
    // SendMessage returns after the request has been handled, so the block can be released here,
    // before the answer is read.
    freeHostRequest(block);
    // The low word of the result holds the handle of the rows and the high word that of the
    // titles. A zero high word marks failure.
    Answer answer{HIWORD(result) != 0, takeText(LOWORD(result)), takeText(HIWORD(result))};
    return answer;
  }
  Answer query(const std::string& sql, const std::vector<std::string>& values = {}, WORD limit = 32000) {
    // The limit bounds the rows in this answer and not the result itself: the rest stays available
    // to SQLM_NEXT_ROWS and SQLM_FETCH_ROW. A limit of 0 gives no rows yet.
    return send(SQLM_QUERY, sql, values, limit);
  }
  // The single value of the fetched row's column as the program's Real; NaN when none comes.
  double realValue(WORD column) {
    WORD real = LOWORD(SendMessage(window, SQLM_VALUE_REAL, 0, MAKELONG(column, 0)));
    // NaN equals nothing, itself included, so a missing value fails any equality check in the
    // tests instead of passing as 0.
    double value = std::nan("");
    if (real == 0) return value;
    // The block holds the raw bytes of a double. The temporary lock ends with this statement,
    // before the block is freed.
    memcpy(&value, platform::LockedBlock<>(real).get(), sizeof value);
    GlobalFree(real);
    return value;
  }
  // Reads a column, counted from 1, of the current row. A nonzero most cuts the text to that many
  // characters: "4.5" with 2 gives "4.", and with 9 it stays whole; 0 sets no bound.
  std::string stringValue(WORD column, WORD most = 0) {
    return takeText(LOWORD(SendMessage(window, SQLM_VALUE_STRING, 0, MAKELONG(column, most))));
  }
  bool pg() const { return std::string(GetParam().name) == "Pg"; }
  // Gives a test an empty table whatever an earlier run left behind. The columns text brings its
  // own parentheses. A fatal failure in here ends this helper and not the calling test.
  void fresh(const char* table, const char* columns) {
    query(std::string("DROP TABLE IF EXISTS ") + table);
    ASSERT_TRUE(query(std::string("CREATE TABLE ") + table + " " + columns).ok) << errorText(window);
  }

  HWND window = 0;
};

TEST_P(DriverTableTest, StatementsGiveRowsTitlesAndErrors) {
  // The steps share one table and build on each other, so their order matters. NULL shows as an
  // empty cell. A host variable name inside quotes is plain text and finds no row. The faulty
  // statement comes last because the checks after the loop read its error.
  const Step steps[] = {
      {"DROP TABLE IF EXISTS parts", {}, true, "", "\r\n"},
      {"CREATE TABLE parts (id INTEGER PRIMARY KEY, name VARCHAR(400), note TEXT)", {}, true, "", "\r\n"},
      {"INSERT INTO parts VALUES (1, 'Bolt', NULL)", {}, true, "", "\r\n"},
      {"INSERT INTO parts VALUES (:HV1, :HV2, :HV3)", {"2", "Nut", "metric"}, true, "", "\r\n"},
      {"SELECT id, name, note FROM parts ORDER BY id", {}, true, "1\tBolt\t\r\n2\tNut\tmetric\r\n",
       "id\tname\tnote\r\n"},
      {"UPDATE parts SET name = 'Washer' WHERE id = 2", {}, true, "", "\r\n"},
      {"SELECT id FROM parts WHERE name = :HV1", {"Washer"}, true, "2\r\n", "id\r\n"},
      {"SELECT id FROM parts WHERE name = ':HV1'", {"Washer"}, true, "", "id\r\n"},
      {"DELETE FROM parts WHERE id = 1", {}, true, "", "\r\n"},
      {"SELECT count(*) AS n FROM parts", {}, true, "1\r\n", "n\r\n"},
      {"SELEC nonsense FROM parts", {}, false, "", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.sql);
    Answer answer = query(step.sql, step.values);
    EXPECT_EQ(answer.ok, step.ok) << errorText(window);
    EXPECT_EQ(answer.rows, step.rows);
    EXPECT_EQ(answer.titles, step.titles);
  }
  // Both servers are expected to use these words for the misspelt keyword, so one check serves
  // both.
  EXPECT_NE(errorText(window).find("syntax error"), std::string::npos) << errorText(window);
  EXPECT_NE(SendMessage(window, SQLM_ERROR_CODE, 0, 0), 0);
  // Reading from outside the connection shows that the changes are visible to others although no
  // commit was sent. The server's program separates columns with a bar.
  EXPECT_EQ(GetParam().programOutput("SELECT id, name FROM parts"), "2|Washer\n");
}

TEST_P(DriverTableTest, LargeAndHostileValuesLandIntact) {
  fresh("notes", "(id INTEGER, body TEXT)");
  std::string large(100000, 'v');
  // Every 97th character is replaced by a changing letter, so that a lost, repeated or shifted
  // piece shows: position 0 becomes 'a' and position 97 becomes 't', as 97 % 26 is 19.
  for (size_t i = 0; i < large.size(); i += 97) large[i] = static_cast<char>('a' + i % 26);
  // The values hold what a statement could misread when they are put into its text: quotes at the
  // end and in pairs, tildes, line ends and a whole second statement.
  const std::vector<std::string> values = {
      large, "O'Brien said \"don't\" ''", "~customer~ and ~table(2,3)~ ~", std::string(300, 'q') + "'",
      "first line\r\nsecond line\nthird ~line~\r\n", "; DROP TABLE notes; --"};
  for (size_t i = 0; i < values.size(); ++i)
    ASSERT_TRUE(query("INSERT INTO notes VALUES (:HV1, :HV2)", {std::to_string(i), values[i]}).ok) << errorText(window);
  // The ids start at 0 here, so this row is the large text.
  Answer answer = query("SELECT body FROM notes WHERE id = 0");
  EXPECT_EQ(answer.rows, large + "\r\n");
  // The stored bytes are compared in hexadecimal, because line ends inside the values would blur
  // the borders between rows in the program's output.
  std::string hex = GetParam().name == std::string("Quad")
                        ? GetParam().programOutput("SELECT hex(body) FROM notes ORDER BY id")
                        : GetParam().programOutput("SELECT encode(convert_to(body, 'UTF8'), 'hex') FROM notes ORDER BY id");
  std::string expected;
  for (const std::string& value : values) expected += hexOf(value) + "\n";
  // PostgreSQL's encode writes lower-case digits and hexOf upper-case ones, so the case is evened
  // out first.
  EXPECT_EQ(upper(hex), expected);
}

// The kind in the high word picks the list: 1 for tables, 2 for columns and 6 for the primary key.
// The statement text carries the table name, or is empty for the list of tables.
TEST_P(DriverTableTest, CatalogKindsListTablesColumnsAndKeys) {
  fresh("stock", "(code INTEGER PRIMARY KEY, label VARCHAR(30) NOT NULL, price REAL)");
  Answer tables = send(SQLM_CATALOG, "", {}, 1);
  EXPECT_TRUE(tables.ok);
  EXPECT_EQ(tables.titles, "TABLE_QUALIFIER\tTABLE_OWNER\tTABLE_NAME\tTABLE_TYPE\tREMARKS\r\n");
  // The check looks for one row within the list, since the database may hold tables of other
  // tests. The leading tab leaves qualifier and owner open, which differ between servers.
  EXPECT_NE(tables.rows.find("\tstock\tTABLE\t\r\n"), std::string::npos) << tables.rows;

  Answer columns = send(SQLM_CATALOG, "stock", {}, 2);
  ASSERT_TRUE(columns.ok);
  EXPECT_EQ(columns.titles.rfind("TABLE_QUALIFIER\tTABLE_OWNER\tTABLE_NAME\tCOLUMN_NAME\t", 0), 0u);
  std::vector<std::string> names, types;
  size_t start = 0;
  // Splits the answer into lines at CR LF and each line into cells at the tabs. Empty cells count,
  // so the position of a cell stays tied to its title.
  while (start < columns.rows.size()) {
    size_t end = columns.rows.find("\r\n", start);
    std::string line = columns.rows.substr(start, end - start);
    std::vector<std::string> cells;
    size_t from = 0;
    for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      cells.push_back(line.substr(from, tab - from));
    // The last cell has no tab after it and is added separately: 12 tabs make 13 cells.
    cells.push_back(line.substr(from));
    ASSERT_EQ(cells.size(), 13u) << line;
    // Cell 3 is COLUMN_NAME by the titles checked above, and cell 4 holds the type as a number.
    names.push_back(cells[3]);
    types.push_back(cells[4]);
    start = end + 2;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"code", "label", "price"}));
  // The numbers are ODBC's type codes: 4 for INTEGER and 12 for VARCHAR.
  EXPECT_EQ(types[0], "4");
  EXPECT_EQ(types[1], "12");

  Answer keys = send(SQLM_CATALOG, "stock", {}, 6);
  EXPECT_TRUE(keys.ok);
  EXPECT_NE(keys.rows.find("\tstock\tcode\t1\r\n"), std::string::npos) << keys.rows;
  EXPECT_EQ(send(SQLM_CATALOG, "stock", {}, 3).rows, "");
}

TEST_P(DriverTableTest, CatalogKindsListIndexesForeignKeysAndTypes) {
  // moves refers to stock, and PostgreSQL refuses to drop a table that a foreign key still points
  // to. The referring table therefore has to go first.
  query("DROP TABLE IF EXISTS moves");
  fresh("stock", "(code INTEGER PRIMARY KEY, label VARCHAR(30) NOT NULL)");
  fresh("moves", "(id INTEGER, code INTEGER REFERENCES stock (code), day DATE)");
  query("CREATE UNIQUE INDEX moves_day ON moves (day, id)");
  Answer indexes = send(SQLM_CATALOG, "moves", {}, 5);
  ASSERT_TRUE(indexes.ok);
  EXPECT_EQ(indexes.titles, "\r\n");
  // An index gives one row per column, numbered in the order of the index and not of the table:
  // day comes first here although id is declared before it.
  EXPECT_NE(indexes.rows.find("\tmoves\tmoves_day\tday\t1\t1\r\n"), std::string::npos) << indexes.rows;
  EXPECT_NE(indexes.rows.find("\tmoves\tmoves_day\tid\t2\t1\r\n"), std::string::npos) << indexes.rows;
  Answer foreign = send(SQLM_CATALOG, "moves", {}, 7);
  ASSERT_TRUE(foreign.ok);
  // The row leads from the referring table and column to the table and column they refer to.
  EXPECT_NE(foreign.rows.find("\tmoves\tcode\tstock\tcode\t1\r\n"), std::string::npos) << foreign.rows;
  Answer types = send(SQLM_CATALOG, "", {}, 10);
  ASSERT_TRUE(types.ok);
  EXPECT_EQ(types.titles.rfind("TYPE_NAME\tSQL_TYPE\t", 0), 0u);
  // INTEGER has to be the first type listed, while VARCHAR may stand anywhere in the list.
  EXPECT_EQ(types.rows.rfind("INTEGER\t4\t", 0), 0u) << types.rows;
  EXPECT_NE(types.rows.find("VARCHAR\t12\t65535\t'\t'\tmax length\t1\t1\t3\r\n"), std::string::npos) << types.rows;
  // Left in place, the reference would keep other tests from dropping and recreating stock on
  // PostgreSQL.
  query("DROP TABLE moves");
}

TEST_P(DriverTableTest, RowsComeInPiecesAndOneByOne) {
  fresh("counts", "(n INTEGER, half REAL)");
  for (int n = 1; n <= 5; ++n)
    query("INSERT INTO counts VALUES (:HV1, :HV2)", {std::to_string(n), std::to_string(n) + ".5"});
  // Five rows read in twos come as 2, 2 and 1. The request after the last row fails rather than
  // giving an empty success.
  EXPECT_EQ(query("SELECT n FROM counts ORDER BY n", {}, 2).rows, "1\r\n2\r\n");
  EXPECT_EQ(send(SQLM_NEXT_ROWS, "", {}, 2).rows, "3\r\n4\r\n");
  EXPECT_EQ(send(SQLM_NEXT_ROWS, "", {}, 2).rows, "5\r\n");
  EXPECT_FALSE(send(SQLM_NEXT_ROWS, "", {}, 2).ok);

  // With a limit of 0 the query hands out nothing but leaves its result ready for fetching row by
  // row.
  EXPECT_EQ(query("SELECT n, half FROM counts ORDER BY n", {}, 0).rows, "");
  // Position 0 means the next row and a positive number that row, counted from 1. So this gives
  // row 1 and the following fetch jumps straight to row 4.
  EXPECT_EQ(send(SQLM_FETCH_ROW, "", {}, 0).rows, "1\t1.5\r\n");
  EXPECT_EQ(send(SQLM_FETCH_ROW, "", {}, 4).rows, "4\t4.5\r\n");
  // Single values come from the row fetched last, here row 4. These checks must stay ahead of the
  // next fetch, which moves the position.
  EXPECT_EQ(SendMessage(window, SQLM_VALUE_INT, 0, MAKELONG(1, 0)), 4);
  EXPECT_EQ(stringValue(2), "4.5");
  EXPECT_EQ(stringValue(2, 2), "4.");
  EXPECT_EQ(stringValue(2, 9), "4.5");
  // A column past the end of the row gives an empty text.
  EXPECT_EQ(stringValue(3), "");
  EXPECT_EQ(realValue(2), 4.5);
  // 0xFFFF steps back by one, from row 4 to row 3.
  EXPECT_EQ(send(SQLM_FETCH_ROW, "", {}, 0xFFFF).rows, "3\t3.5\r\n");
  // Row 9 lies beyond the five rows. The failed fetch leaves the position on row 3, which is why
  // the later fetch of the next row on cursor 0 gives row 4.
  EXPECT_FALSE(send(SQLM_FETCH_ROW, "", {}, 9).ok);

  LRESULT cursor = SendMessage(window, SQLM_GET_CURSOR, 0, 0);
  EXPECT_EQ(cursor, 1);
  // The second cursor runs its own query while the result of cursor 0 is still in use.
  EXPECT_EQ(send(SQLM_QUERY, "SELECT max(n) FROM counts", {}, 10, cursor).rows, "5\r\n");
  // Cursor 0 keeps its own rows and their titles.
  Answer fetched = send(SQLM_FETCH_ROW, "", {}, 0);
  EXPECT_EQ(fetched.rows, "4\t4.5\r\n");
  EXPECT_EQ(fetched.titles, "n\thalf\r\n");
  EXPECT_EQ(SendMessage(window, SQLM_RELEASE_CURSOR, cursor, 0), 1);
}

// An integer comes back as its plain digits, the widest ones and their sign included.
TEST_P(DriverTableTest, IntegersComeBackAsTheirDigits) {
  fresh("wide", "(id INTEGER, n BIGINT)");
  // The last two are the limits of a signed 64-bit integer. The smallest has no positive
  // counterpart in that type, so negating it before printing would overflow.
  const char* numbers[] = {"0", "-1", "7", "1000000", "9223372036854775807", "-9223372036854775808"};
  std::string expected;
  for (size_t i = 0; i < std::size(numbers); ++i) {
    // The numbers stand in the statement text itself, so no host variable conversion takes part.
    ASSERT_TRUE(query("INSERT INTO wide VALUES (" + std::to_string(i + 1) + ", " + numbers[i] + ")").ok) << errorText(window);
    expected += std::to_string(i + 1) + "\t" + numbers[i] + "\r\n";
  }
  EXPECT_EQ(query("SELECT id, n FROM wide ORDER BY id").rows, expected);
  // Row 6 is the smallest number, read this time as a single value and not as part of the rows.
  ASSERT_TRUE(send(SQLM_FETCH_ROW, "", {}, 6).ok);
  EXPECT_EQ(stringValue(2), "-9223372036854775808");
}

// A real comes back as the double the server holds, in rows and as a single value, and keeps the
// server's short text where that is already exact.
TEST_P(DriverTableTest, RealsKeepEveryDigitOfTheirDouble) {
  fresh("measures", "(id INTEGER, x DOUBLE PRECISION)");
  // Among the texts are 1e22, the largest power of ten that a double holds exactly, next to 1e23,
  // which it does not. 9007199254740993 is 2^53 + 1 and rounds to the even neighbour below it.
  const struct {
    const char* literal;
    double value;
  } reals[] = {{"12345678901234.123456", 12345678901234.123456}, {"0.1", 0.1}, {"-2.5e-300", -2.5e-300},
               {"1.0000000000000002", 1.0000000000000002}, {"98765.4321", 98765.4321},
               // Short decimals read at once, and the texts next to the edges of that reading.
               {"0.30000000000000004", 0.30000000000000004}, {"2000.0", 2000.0}, {"-0.0015", -0.0015}, {"1e22", 1e22},
               {"1e23", 1e23}, {"123456789012345.6", 123456789012345.6}, {"4.35", 4.35},
               {"9007199254740993.0", 9007199254740993.0}, {"1.5e-7", 1.5e-7}, {"0.000123456789012345", 0.000123456789012345}};
  for (size_t i = 0; i < std::size(reals); ++i)
    ASSERT_TRUE(query("INSERT INTO measures VALUES (" + std::to_string(i + 1) + ", " + reals[i].literal + ")").ok)
        << errorText(window);
  std::string rows = query("SELECT x FROM measures ORDER BY id").rows;
  // The first value needs 17 digits and loses those beyond them, while 0.1 must not grow into a
  // longer text.
  EXPECT_EQ(rows.rfind("12345678901234.123\r\n0.1\r\n", 0), 0u) << rows;
  const char* line = rows.c_str();
  for (size_t i = 0; i < std::size(reals); ++i) {
    SCOPED_TRACE(reals[i].literal);
    char* end = nullptr;
    // The comparison is exact, with no tolerance: the text must read back as the very same double.
    EXPECT_EQ(strtod(line, &end), reals[i].value);
    // strtod stops at the CR, so two characters lead to the start of the next line.
    line = end + 2;
    ASSERT_TRUE(send(SQLM_FETCH_ROW, "", {}, static_cast<WORD>(i + 1)).ok);
    EXPECT_EQ(realValue(1), reals[i].value);
  }
}

// The local server's real comes back as the engine's own text wherever that text reads back as
// the same double: whole numbers, short decimals (money amounts among them), the edges of plain
// notation and values of 15 and more digits, compared with the engine's text of each.
TEST_P(DriverTableTest, LocalRealsComeAsTheEnginesOwnText) {
  if (pg()) GTEST_SKIP() << "the local engine's texts";
  fresh("measures", "(id INTEGER, x DOUBLE PRECISION)");
  // Many of these lie on both sides of a border: 0.0001 against 0.00009999, or 999999999999999.0
  // against 1e15.
  std::vector<std::string> literals = {"0.0", "-0.0", "0.0001", "0.00009999", "0.000100000000000001",
                                       "999999999999999.0", "999999999999999.9", "1e15", "100000000000000.0",
                                       "-123456789012345.0", "12345678901234.5", "0.1", "1e-5", "1e300",
                                       "2.5e-300", "0.30000000000000004", "4503599627370497.0",
                                       // Up to four places under 10^15 in all, and just past either bound.
                                       "0.05", "-0.5", "0.0012", "-0.0001", "0.00015", "12.3400", "100.10",
                                       "99999999999.9999", "999999999999.999", "9999999999999.99",
                                       "99999999999999.9", "999999999999999.5", "99999999999.99999",
                                       "1234567.891", "-4999.99", "0.1234", "0.12345", "1e14", "5e-4"};
  // Adds five literals per round, 1500 in all, from simple arithmetic, so that each run tests the
  // same values.
  for (int i = 1; i <= 300; ++i) {
    // For i = 1 this is 2919.1, as 7919 % 5000 is 2919. The next literal keeps the leading zero
    // and is 2919.01.
    literals.push_back(std::to_string(i * 7919 % 5000) + "." + std::to_string(i % 100));
    literals.push_back(std::to_string(i * 7919 % 5000) + "." + std::to_string(100 + i % 100).substr(1));
    // Adding 10000 and cutting the first digit pads the fraction to four places: i = 1 gives
    // -104729.0037.
    literals.push_back("-" + std::to_string(i * 104729 % 1000000) + "." + std::to_string(10000 + i * 37 % 10000).substr(1));
    // The server works out the quotient, which mostly needs all the digits of a double.
    literals.push_back(std::to_string(i) + "/3.0");
    // The exponent runs from -20 to 19, so i = 1 gives -1e-19.
    literals.push_back("-" + std::to_string(i) + "e" + std::to_string(i % 40 - 20));
  }
  std::string insert = "INSERT INTO measures VALUES ";
  for (size_t i = 0; i < literals.size(); ++i)
    insert += (i == 0 ? "(" : ", (") + std::to_string(i + 1) + ", " + literals[i] + ")";
  ASSERT_TRUE(query(insert).ok) << errorText(window);
  // Both texts come from the same stored value: the first is the driver's, the second the engine's
  // own conversion.
  std::string rows = query("SELECT x, CAST(x AS TEXT) FROM measures ORDER BY id").rows;
  size_t compared = 0, at = 0;
  for (size_t end; (end = rows.find("\r\n", at)) != std::string::npos; at = end + 2) {
    std::string line = rows.substr(at, end - at);
    size_t tab = line.find('\t');
    std::string ours = line.substr(0, tab), engine = line.substr(tab + 1);
    SCOPED_TRACE(engine);
    double value = strtod(ours.c_str(), nullptr);
    // An engine text that was rounded to fewer digits reads back as a different double and is left
    // out. Since -0.0 equals 0.0 here, a difference in sign is caught by comparing the texts.
    if (strtod(engine.c_str(), nullptr) == value) {
      EXPECT_EQ(ours, engine);
      ++compared;
    }
  }
  // Guards against a test that passes because almost no pair qualified for the comparison.
  EXPECT_GT(compared, literals.size() / 2);
}

// The program's texts are ANSI and the servers' UTF-8: statements, host variables, rows, titles,
// single values and catalogs read right on both sides; a character without an ANSI form comes
// to the program as "?".
TEST_P(DriverTableTest, TextsAreUtf8AtTheServerAndAnsiInTheProgram) {
  fresh("names", "(id INTEGER, name VARCHAR(40))");
  // In the ANSI code page 0xFC is u with diaeresis. The next statement sends 0x80, the euro sign,
  // through a host variable, so both ways into a statement are covered.
  ASSERT_TRUE(query("INSERT INTO names VALUES (1, 'M\xFCller')").ok) << errorText(window);
  ASSERT_TRUE(query("INSERT INTO names VALUES (2, :HV1)", {"Jos\xE9 \x80"}).ok) << errorText(window);
  EXPECT_EQ(GetParam().programOutput("SELECT name FROM names ORDER BY id"), "M\u00FCller\nJos\u00E9 \u20AC\n");
  GetParam().programOutput("INSERT INTO names VALUES (3, '\u0141\u00F3d\u017A \u65E5')");
  EXPECT_EQ(query("SELECT id FROM names WHERE name = :HV1", {"M\xFCller"}).rows, "1\r\n");
  // The literal is split after \xDF because a hexadecimal escape takes in every hex digit that
  // follows, and the e would become part of it. The text before the d below is split for the same
  // reason.
  Answer rows = query("SELECT id, name AS \"Stra\xDF" "e\" FROM names WHERE name <> 'M\xFCller' ORDER BY id");
  // Row 3 was entered through the server's program. Of its letters only the o with acute has an
  // ANSI form, so the others turn into one question mark each.
  EXPECT_EQ(rows.rows, "2\tJos\xE9 \x80\r\n3\t?\xF3" "d? ?\r\n");
  EXPECT_EQ(rows.titles, "id\tStra\xDF" "e\r\n");
  ASSERT_TRUE(send(SQLM_FETCH_ROW, "", {}, 2).ok);
  EXPECT_EQ(stringValue(2), "?\xF3" "d? ?");

  fresh("\"L\xE4nder\"", "(\"K\xFCrzel\" VARCHAR(3))");
  // The catalog takes the bare table name, without the quotes that the statements need.
  Answer columns = send(SQLM_CATALOG, "L\xE4nder", {}, 2);
  EXPECT_NE(columns.rows.find("\tL\xE4nder\tK\xFCrzel\t"), std::string::npos) << columns.rows;
  EXPECT_NE(send(SQLM_CATALOG, "", {}, 1).rows.find("\tL\xE4nder\tTABLE\t"), std::string::npos);
  query("DROP TABLE \"L\xE4nder\"");
  if (pg()) return;  // the server keeps every text in its encoding
  // A text stored in ANSI (by an older program) is no UTF-8 and comes back as it is.
  GetParam().programOutput("INSERT INTO names VALUES (4, CAST(x'4dfc6c6c6572' AS TEXT))");
  // The byte 0xFC cannot begin a UTF-8 sequence, so the text is recognised as not being UTF-8.
  EXPECT_EQ(query("SELECT name FROM names WHERE id = 4").rows, "M\xFCller\r\n");
  // Also when its bytes have the shape of a UTF-8 sequence that names no character (a surrogate).
  GetParam().programOutput("INSERT INTO names VALUES (5, CAST(x'eda080' AS TEXT))");
  // Read as UTF-8, the three bytes would give U+D800, half of a surrogate pair.
  EXPECT_EQ(query("SELECT name FROM names WHERE id = 5").rows, "\xED\xA0\x80\r\n");
}

// A blob block as the core builds it: descriptor texts, the data handle and its size.
HGLOBAL blobBlock(const std::string& table, const std::string& column, const std::string& where, WORD data,
                  DWORD size) {
  // The three texts and their ending zeros have to fit into these 300 bytes.
  HGLOBAL descriptor = GlobalAlloc(GHND | GMEM_SHARE, 300);
  // Appending single zero characters keeps them in the string, and size() counts them: "docs",
  // "body" and "id = 7" take 17 bytes.
  std::string texts = table + '\0' + column + '\0' + where + '\0';
  memcpy(platform::LockedBlock<>(descriptor).get(), texts.data(), texts.size());
  HGLOBAL block = GlobalAlloc(GHND | GMEM_SHARE, 52);
  platform::LockedBlock<BYTE> blockLock(block);
  BYTE* bytes = blockLock.get();
  bytes[0] = 1;
  // The descriptor handle stands at offset 4, the data handle at 6 and the size at 8, each with
  // its low byte first. The bytes not set here stay zero.
  bytes[4] = LOBYTE(descriptor);
  bytes[5] = HIBYTE(descriptor);
  bytes[6] = LOBYTE(data);
  bytes[7] = HIBYTE(data);
  // A size of 150000 is 0x000249F0 and is stored as F0 49 02 00.
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<BYTE>(size >> (8 * i));
  return block;
}

// Frees the descriptor and the block but leaves the data handle at offset 6 alone, as it belongs
// to whoever supplied it.
void freeBlobBlock(HGLOBAL block) {
  platform::LockedBlock<const BYTE> blockLock(block);
  const BYTE* bytes = blockLock.get();
  HGLOBAL descriptor = static_cast<HGLOBAL>(bytes[4] | (bytes[5] << 8));
  blockLock.unlock();
  GlobalFree(descriptor);
  GlobalFree(block);
}

// Writes the value as the body of the table's rows of the where clause; the driver's answer.
LRESULT writeBody(HWND window, const std::string& table, const std::string& where, const std::string& value) {
  // The data gets no ending zero: its length travels in the block, which lets values contain NUL
  // bytes.
  HGLOBAL data = GlobalAlloc(GHND | GMEM_SHARE, static_cast<DWORD>(value.size()));
  memcpy(platform::LockedBlock<>(data).get(), value.data(), value.size());
  HGLOBAL write = blobBlock(table, "body", where, data, static_cast<DWORD>(value.size()));
  LRESULT answer = SendMessage(window, SQLM_WRITE_BLOB, 0, MAKELONG(write, 0));
  freeBlobBlock(write);
  GlobalFree(data);
  return answer;
}

// Reads the body back: the bytes of the answer, as many as the size the driver left in the block
// (which goes to `size`); false when no data came back.
bool readBody(HWND window, const std::string& table, const std::string& where, std::string* value, DWORD* size) {
  // For a read the data handle and the size start as 0; the driver returns the data in its answer
  // and writes the size into the block.
  HGLOBAL read = blobBlock(table, "body", where, 0, 0);
  WORD got = LOWORD(SendMessage(window, SQLM_READ_BLOB, 0, MAKELONG(read, 0)));
  platform::LockedBlock<const BYTE> readLock(read);
  // The size must be taken before the block is freed. Its top byte is widened to DWORD first,
  // since shifting it by 24 as an int could reach the sign bit.
  const BYTE* bytes = readLock.get();
  *size = bytes[8] | (bytes[9] << 8) | (bytes[10] << 16) | (static_cast<DWORD>(bytes[11]) << 24);
  readLock.unlock();
  freeBlobBlock(read);
  if (got == 0) return false;
  if (platform::LockedBlock<const char> gotLock(got); const char* held = gotLock.get()) {
    // GlobalSize can exceed the requested size, so the driver's size bounds the copy, and the
    // block's own size keeps it from reading past the end.
    value->assign(held, std::min<size_t>(GlobalSize(got), *size));
  }
  // The lock lived inside the if statement and is released by now. The answer's block is the
  // caller's to free.
  GlobalFree(got);
  return true;
}

// A server, database or role may read backslashes in literals as escapes or give bytes escaped:
// the driver's sessions read literals and give bytes the one way the program's statements and
// answers take.
TEST_P(DriverTableTest, SessionsReadLiteralsAndBytesAlikeWhateverTheDatabaseSets) {
  if (!pg()) GTEST_SKIP() << "settings of PostgreSQL";
  // Role settings take effect when a session starts. The window from SetUp is already connected
  // and would not show them, hence the second connection below.
  GetParam().programOutput("ALTER ROLE peltra SET standard_conforming_strings = off");
  GetParam().programOutput("ALTER ROLE peltra SET bytea_output = escape");
  HWND second = newConnection();
  // The outcome is kept and asserted later, so that the role is reset even if the connection
  // fails. Otherwise later sessions of the role would start with these settings.
  bool connected = connectTexts(second, GetParam().serverText(), GetParam().user, GetParam().password,
                                GetParam().database()) != 0;
  GetParam().programOutput("ALTER ROLE peltra RESET ALL");
  ASSERT_TRUE(connected) << errorText(second);
  // query() works on the window member, so the second connection takes its place for the two
  // checks and is swapped back afterwards.
  std::swap(window, second);
  // With backslash escapes on, \' would not end the literal and the statement would break. Read
  // the plain way it gives a, a backslash and b.
  EXPECT_EQ(query("SELECT 'a\\' || :HV1", {"b"}).rows, "a\\b\r\n");
  // The escape output would be the plain text ab; the hexadecimal form gives 61 and 62.
  EXPECT_EQ(query("SELECT CAST('ab' AS BYTEA)").rows, "\\x6162\r\n");
  std::swap(window, second);
}

TEST_P(DriverTableTest, LongValuesAreWrittenAndReadWhole) {
  fresh("docs", "(id INTEGER, body TEXT)");
  query("INSERT INTO docs VALUES (7, 'short')");
  // The length is beyond what 16 bits can count, and the quote and the tilde sit at the very ends,
  // where a cut or a stray escape would show.
  std::string value(150000, 'b');
  value[0] = '\'';
  value[149999] = '~';
  EXPECT_EQ(writeBody(window, "docs", "id = 7", value), 1) << errorText(window);
  // The server counts the characters itself, so a doubled quote or a lost piece would change the
  // number.
  EXPECT_EQ(GetParam().programOutput("SELECT length(body) FROM docs"), "150000\n");
  std::string back;
  DWORD size = 0;
  EXPECT_TRUE(readBody(window, "docs", "id = 7", &back, &size));
  EXPECT_EQ(size, value.size());
  EXPECT_EQ(back, value);
  // No row has id 8, so no data handle comes back.
  EXPECT_FALSE(readBody(window, "docs", "id = 8", &back, &size));
}

TEST_P(DriverTableTest, LongValuesWithNulBytesMakeTheRoundTripInBinaryColumns) {
  bool pg = std::string(GetParam().name) == "Pg";
  fresh("images", pg ? "(id INTEGER, body BYTEA)" : "(id INTEGER, body BLOB)");
  // The row has to exist beforehand: the write fills the body of rows that match the where clause.
  query("INSERT INTO images VALUES (1, NULL)");
  std::string value(70000, '\0');
  // The bytes run from 0 to 250 and start over, so a NUL comes every 251 bytes. The period does
  // not divide block sizes that are powers of two, so exchanged blocks would differ.
  for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<char>(i % 251);
  EXPECT_EQ(writeBody(window, "images", "id = 1", value), 1) << errorText(window);
  EXPECT_EQ(GetParam().programOutput("SELECT length(body) FROM images"), "70000\n");
  std::string back;
  DWORD size = 0;
  EXPECT_TRUE(readBody(window, "images", "id = 1", &back, &size));
  EXPECT_EQ(size, value.size());
  // Comparing inside EXPECT_TRUE keeps 70000 binary bytes out of the failure message.
  EXPECT_TRUE(back == value);
}

// Binary values, and texts holding NUL bytes, come in rows and single values as \x and two
// hexadecimal digits per byte, so that no value ends the answer early; the long-value read gives
// their bytes.
TEST_P(DriverTableTest, ValuesHoldingNulKeepEveryRowOfTheAnswer) {
  fresh("marks", pg() ? "(id INTEGER, body BYTEA)" : "(id INTEGER, body BLOB)");
  // The lengths are given explicitly because a string built from a plain literal would end at its
  // first NUL. The values have the NUL at the end, in the middle and alone.
  const std::string values[] = {std::string("a\0", 2), std::string("b\0c", 3), std::string(1, '\0'),
                                std::string("d\0\xFF", 3), std::string("e\0", 2)};
  for (size_t i = 0; i < std::size(values); ++i) {
    std::string id = std::to_string(i + 1);
    query("INSERT INTO marks VALUES (" + id + ", NULL)");
    ASSERT_EQ(writeBody(window, "marks", "id = " + id, values[i]), 1) << errorText(window);
  }
  Answer all = query("SELECT * FROM marks ORDER BY id");
  EXPECT_TRUE(all.ok);
  // Five complete lines show that no NUL cut the answer short.
  EXPECT_EQ(all.rows, "1\t\\x6100\r\n2\t\\x620063\r\n3\t\\x00\r\n4\t\\x6400ff\r\n5\t\\x6500\r\n");
  ASSERT_TRUE(send(SQLM_FETCH_ROW, "", {}, 2).ok);
  EXPECT_EQ(stringValue(2), "\\x620063");
  std::string back;
  DWORD size = 0;
  EXPECT_TRUE(readBody(window, "marks", "id = 2", &back, &size));
  EXPECT_TRUE(back == values[1]) << hexOf(back);
  if (pg()) return;  // a PostgreSQL text cannot hold NUL
  ASSERT_TRUE(query("INSERT INTO marks VALUES (6, CAST(x'620063' AS TEXT)), (7, 'plain')").ok) << errorText(window);
  // typeof reports text for both rows, so it is the NUL inside and not the column's type that
  // brings the \x form.
  EXPECT_EQ(query("SELECT body, typeof(body) FROM marks WHERE id > 5 ORDER BY id").rows,
            "\\x620063\ttext\r\nplain\ttext\r\n");
}

TEST_P(DriverTableTest, RollbackUndoesAndCommitKeeps) {
  // The table is created before the transaction begins, so the rollback undoes the insert and not
  // the table.
  fresh("ledger", "(amount INTEGER)");
  EXPECT_EQ(SendMessage(window, SQLM_BEGIN_TRANSACTION, 0, 0), 1);
  query("INSERT INTO ledger VALUES (10)");
  EXPECT_EQ(SendMessage(window, SQLM_ROLLBACK, 0, 0), 1);
  EXPECT_EQ(SendMessage(window, SQLM_BEGIN_TRANSACTION, 0, 0), 1);
  query("INSERT INTO ledger VALUES (20)");
  EXPECT_EQ(SendMessage(window, SQLM_COMMIT, 0, 0), 1);
  // Seen from outside, 10 is gone with the rollback and 20 is there after the commit.
  EXPECT_EQ(GetParam().programOutput("SELECT amount FROM ledger"), "20\n");
  EXPECT_EQ(SendMessage(window, SQLM_HOST_VARIABLES, 0, 0), 1);
  char name[PLTSQL_BASE_NAME_BYTES];
  SendMessage(window, SQLM_BASE_NAME, 0, reinterpret_cast<LPARAM>(name));
  EXPECT_EQ(std::string(name), GetParam().database());
}

TEST_P(DriverTableTest, BreakEndsALongQuery) {
  // The break is posted and so waits in the message queue until messages are taken out during the
  // query. Sent directly, it would be handled before the query began.
  PostMessage(window, SQLM_BREAK, 0, 0);
  // Neither statement ends within a reasonable test time: one counts a recursion without a bound,
  // the other sleeps for ten minutes. The answer therefore depends on the break.
  std::string endless = GetParam().name == std::string("Quad")
                            ? "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n"
                            : "SELECT pg_sleep(600)";
  Answer answer = query(endless);
  EXPECT_FALSE(answer.ok);
  EXPECT_NE(errorText(window), "");
  EXPECT_TRUE(query("SELECT 1").ok) << "the connection still serves after a break";
}

// The server text names no type: WIN.INI's SQLremote chooses the driver, and an empty server text
// takes the local one.
TEST_F(SqlTest, ServerTypeComesFromTheSettingsWhenNotNamed) {
  HWND local = newConnection();
  ASSERT_NE(connectTexts(local, "", "", "", kQuadServer.database()), 0) << errorText(local);
  EXPECT_EQ(SendMessage(local, SQLM_SERVER_TYPE, 0, 0), QUADBASE);
  EXPECT_EQ(SendMessage(local, SQLM_IN_USE, 0, 0), 1);
  // The check comes after the local part, so that part is tested even where PostgreSQL is missing.
  std::string why = kPgServer.unavailable();
  if (!why.empty()) GTEST_SKIP() << why;
  setting("SQLremote", "PG");
  // Drops the first five characters of the fixture's server text, which leaves a text that names
  // no type.
  std::string host = kPgServer.serverText().substr(5);
  HWND remote = newConnection();
  ASSERT_NE(connectTexts(remote, host, kPgServer.user, "", "postgres"), 0) << errorText(remote);
  EXPECT_EQ(SendMessage(remote, SQLM_SERVER_TYPE, 0, 0), ODBC);
  HWND refused = newConnection();
  // The refusal has to come from the server itself, as its message repeats the unknown role.
  EXPECT_EQ(connectTexts(refused, host, "nobody_here", "", "postgres"), 0);
  EXPECT_NE(errorText(refused).find("nobody_here"), std::string::npos) << errorText(refused);
}

// The names become part of the test names, and the tests also compare them to pick server-specific
// statements, so renaming a server means changing those comparisons too.
INSTANTIATE_TEST_SUITE_P(Servers, DriverTableTest, ::testing::Values(kQuadServer, kPgServer),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
