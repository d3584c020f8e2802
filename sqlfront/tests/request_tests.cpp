// Requests forwarded to the driver: the result forms of each message group, error texts and their
// display, the date rewriting, the break and an oversized answer.
#include <cstring>

#include "sql_harness.h"

namespace {

// Starts each test with a window already connected to the test driver. If the connect fails, the
// ASSERT in SetUp keeps the test body from running.
class RequestTest : public SqlTest {
 protected:
  void SetUp() override {
    // The base must go first: it creates the owner window that newConnection uses as the parent.
    SqlTest::SetUp();
    window = newConnection();
    ASSERT_EQ(connectTexts(window, "[TEST] prod", "sa", "pw"), 1);
  }
  // WM_USER+2 with the statement; answers the rows and the titles.
  std::pair<std::string, std::string> query(const std::string& sql, WPARAM cursor = 0, WORD limit = 32000) {
    // The request block stays the caller's and is freed once SendMessage is back. The answer packs
    // two 16-bit block handles, rows in the low word and titles in the high word. takeText copies
    // and frees each, and turns a zero handle into an empty string.
    HGLOBAL block = requestBlock(sql);
    LRESULT result = SendMessage(window, SQLM_QUERY, cursor, MAKELPARAM(block, limit));
    freeRequestBlock(block);
    return {takeText(LOWORD(result)), takeText(HIWORD(result))};
  }
  HWND window = 0;
};

TEST_F(RequestTest, QueryAnswersRowsAndTitles) {
  auto [rows, titles] = query("SELECT * FROM PARTS", 2);
  EXPECT_EQ(rows, "1\tBolt\r\n2\tNut\r\n3\tWasher\r\n");
  EXPECT_EQ(titles, "ID\tNAME\r\n");
  TestDriverRecord* record = driver();
  EXPECT_EQ(record->message, static_cast<UINT>(SQLM_QUERY));
  // The cursor number travels in wParam and the limit in the high word, both unchanged.
  EXPECT_EQ(record->wParam, 2u);
  EXPECT_EQ(record->highParam, 32000);
  // Both result words must be zero when the driver is entered, so that one it leaves alone reads
  // as no text.
  EXPECT_EQ(record->lowAtEntry, 0);
  EXPECT_EQ(record->highAtEntry, 0);
  EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(RequestTest, CatalogKindTwoIsAskedAsKindTwelve) {
  HGLOBAL block = requestBlock("PARTS");
  LRESULT result = SendMessage(window, SQLM_CATALOG, 0, MAKELPARAM(block, 2));
  freeRequestBlock(block);
  // The caller's 2 must have become 12 by the time the driver sees it.
  EXPECT_EQ(driver()->highParam, 12);
  EXPECT_EQ(takeText(LOWORD(result)), "NULL\tdbo\tPARTS\tTABLE\t\r\n");
  std::string titles = takeText(HIWORD(result));
  // rfind from position 0 is a test for the beginning only; the titles after COLUMN_NAME are not
  // compared.
  EXPECT_EQ(titles.rfind("TABLE_QUALIFIER\tTABLE_OWNER\tTABLE_NAME\tCOLUMN_NAME\t", 0), 0u) << titles;
}

TEST_F(RequestTest, DriverErrorsAccumulateAndShowOnce) {
  auto [rows, titles] = query("ERRORS");
  EXPECT_EQ(rows, "");
  // Two problems were reported, and the code is that of the first one.
  EXPECT_EQ(SendMessage(window, SQLM_ERROR_CODE, 0, 0), 7);
  EXPECT_EQ(errorText(window), "first problem\r\nsecond problem\r\n");
  // One box for both lines: the text is shown after the request, not line by line.
  ASSERT_EQ(shownBoxes.size(), 1u);
  EXPECT_EQ(shownBoxes[0].text, "first problem\r\nsecond problem\r\n");
  char buffer[6];
  // The filler makes a missing terminator visible. With a limit of 5 the copy puts "first" in
  // bytes 0 to 4 and the zero in byte 5, the last of the buffer.
  memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(SendMessage(window, SQLM_ERROR_TEXT, 5, reinterpret_cast<LPARAM>(buffer)), 5);
  EXPECT_STREQ(buffer, "first");
  // The next request starts with a clean text.
  query("SELECT * FROM PARTS");
  EXPECT_EQ(SendMessage(window, SQLM_ERROR_TEXT, 5, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(SendMessage(window, SQLM_ERROR_CODE, 0, 0), 0);
}

TEST_F(RequestTest, DisplayFlagSilencesButShowErrorStillShows) {
  // The new flag goes in lParam and the old one comes back, here the 1 that a new slot starts
  // with.
  EXPECT_EQ(SendMessage(window, SQLM_SET_ERROR_MODE, 0, 0), 1);
  query("NONSENSE");
  EXPECT_TRUE(shownBoxes.empty());
  // Answers the error code and opens the box although the flag is 0.
  EXPECT_EQ(SendMessage(window, SQLM_SHOW_ERROR, 0, 0), 102);
  ASSERT_EQ(shownBoxes.size(), 1u);
  EXPECT_EQ(shownBoxes[0].text, "Syntax error\r\n");
  // Also shows that the box above did not switch the flag on for good: the old value is still 0.
  EXPECT_EQ(SendMessage(window, SQLM_SET_ERROR_MODE, 0, 1), 0);  // still off
}

TEST_F(RequestTest, ValueGroupsWidenAsTheirMessagesAsk) {
  EXPECT_EQ(SendMessage(window, SQLM_VALUE_INT, 0, 1), -5);  // the entry's value, sign-extended
  EXPECT_EQ(SendMessage(window, SQLM_GET_CURSOR, 0, 0), 3);
  LRESULT text = SendMessage(window, SQLM_VALUE_STRING, 0, MAKELPARAM(1, 0));
  EXPECT_EQ(HIWORD(text), 0);  // only the low result word
  EXPECT_EQ(takeText(LOWORD(text)), "Bolt");
  EXPECT_EQ(SendMessage(window, SQLM_ASYNC_MODE, 2, 0), 0);
  EXPECT_EQ(driver()->asyncMode, 2);
}

TEST_F(RequestTest, BaseNameIsCopiedIntoTheBuffer) {
  char buffer[PLTSQL_BASE_NAME_BYTES];
  // Old contents make sure that the name below was really written.
  strcpy(buffer, "stale");
  EXPECT_EQ(SendMessage(window, SQLM_BASE_NAME, 0, reinterpret_cast<LPARAM>(buffer)), 1);
  EXPECT_STREQ(buffer, "inventory");
}

// The driver works under the wait cursor, request after request, and the cursor shown before comes
// back after each; the base name is asked without it.
TEST_F(RequestTest, RequestsShowTheWaitCursorWhileTheDriverWorks) {
  HCURSOR arrow = LoadCursor(0, IDC_ARROW), wait = LoadCursor(0, IDC_WAIT);
  SetCursor(arrow);
  // The second pass would fail if the first request had left the wait cursor or the saved one in a
  // wrong state.
  for (int request = 0; request < 2; ++request) {
    query("SELECT * FROM PARTS");
    EXPECT_EQ(driver()->cursorAtEntry, wait) << request;
    EXPECT_EQ(GetCursor(), arrow) << request;
  }
  char buffer[PLTSQL_BASE_NAME_BYTES];
  SendMessage(window, SQLM_BASE_NAME, 0, reinterpret_cast<LPARAM>(buffer));
  EXPECT_EQ(driver()->cursorAtEntry, arrow);
}

TEST_F(RequestTest, DateTextsAreRewrittenWithoutTouchingErrors) {
  // Leaves code 7 and one shown box behind. The date messages below must neither clear the code
  // nor show the box again, as a normal request would.
  query("ERRORS");
  char date[PLTSQL_DATE_TEXT_BYTES] = "1993-01-02";
  // The text is rewritten in place and gets longer, so the buffer has the full
  // PLTSQL_DATE_TEXT_BYTES and not just the size of the date.
  SendMessage(window, SQLM_DATE_FROM_SERVER, 1, reinterpret_cast<LPARAM>(date));
  EXPECT_STREQ(date, "local 1993-01-02");
  EXPECT_EQ(driver()->wParam, 1u);
  EXPECT_EQ(driver()->lowParam, 0);
  SendMessage(window, SQLM_DATE_TO_SERVER, 1, reinterpret_cast<LPARAM>(date));
  EXPECT_STREQ(date, "server local 1993-01-02");
  EXPECT_EQ(SendMessage(window, SQLM_ERROR_CODE, 0, 0), 7);
  EXPECT_EQ(shownBoxes.size(), 1u);
}

TEST_F(RequestTest, PostedBreakStopsAWaitingStatement) {
  // The break is posted before the statement but waits in the queue, while the query is sent
  // directly and overtakes it. It takes effect when the waiting statement lets messages through.
  PostMessage(window, SQLM_BREAK, 0, 0);
  query("WAIT");
  EXPECT_EQ(SendMessage(window, SQLM_ERROR_CODE, 0, 0), 3);
  EXPECT_EQ(errorText(window), "Statement cancelled\r\n");
}

TEST_F(RequestTest, OversizedAnswerIsCutAfterALineFeed) {
  int beeps = PltTestBeepCount();
  auto [rows, titles] = query("BIG");
  EXPECT_EQ(PltTestBeepCount(), beeps + 1);
  // An ASSERT, because back() on an empty string is undefined.
  ASSERT_EQ(rows.size(), 8000u);  // 40 001 bytes less 32 000, back to the line feed at 7 999
  EXPECT_EQ(rows.back(), '\n');
}

TEST_F(RequestTest, WindowDestroyedDuringAStatementFreesTheDriverAfterwards) {
  // The statement destroys its own window while the driver is still running it. The driver may be
  // unloaded only after that call has returned, or it would return into freed code.
  auto [rows, titles] = query("CLOSE");
  EXPECT_EQ(titles, "ID\tNAME\r\n");  // the call returned into a driver still loaded
  // The fixture still remembers this handle; TearDown asks IsWindow before it destroys anything.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetModuleHandle("PLTTEST"), 0);
}

using UnconnectedTest = SqlTest;

TEST_F(UnconnectedTest, RequestsReportNoServer) {
  HWND window = newConnection();
  HGLOBAL block = requestBlock("SELECT * FROM PARTS");
  EXPECT_EQ(SendMessage(window, SQLM_QUERY, 0, MAKELPARAM(block, 32000)), 0);
  // A refused request does not take over the block either, so the caller frees it as usual.
  freeRequestBlock(block);
  EXPECT_EQ(SendMessage(window, SQLM_ERROR_CODE, 0, 0), PLTSQL_ERR_NOT_CONNECTED);
  ASSERT_EQ(shownBoxes.size(), 1u);
  EXPECT_EQ(shownBoxes[0].caption, "Error");
  EXPECT_EQ(shownBoxes[0].text, "No Database Server Connected\r\n");
  char date[PLTSQL_DATE_TEXT_BYTES] = "1993-01-02";
  // Without a server the date text stays as it is, and no new error is reported.
  EXPECT_EQ(SendMessage(window, SQLM_DATE_FROM_SERVER, 1, reinterpret_cast<LPARAM>(date)), 0);
  EXPECT_STREQ(date, "1993-01-02");
  EXPECT_EQ(SendMessage(window, SQLM_ASYNC_MODE, 1, 0), 0);
  EXPECT_EQ(SendMessage(window, SQLM_ERROR_CODE, 0, 0), PLTSQL_ERR_NOT_CONNECTED);  // neither cleared
}

TEST_F(UnconnectedTest, TextWithoutErrorCodeIsShownAsMessage) {
  HWND window = newConnection();
  PLTSQLACCUMERRORMSG("3 rows changed", 0);
  // The answer is the error code, so it is 0 even though a box is shown. The same 0 selects the
  // caption "Message" in place of the default one.
  EXPECT_EQ(SendMessage(window, SQLM_SHOW_ERROR, 0, 0), 0);
  ASSERT_EQ(shownBoxes.size(), 1u);
  EXPECT_EQ(shownBoxes[0].caption, "Message");
  EXPECT_EQ(shownBoxes[0].text, "3 rows changed\r\n");
}

}  // namespace
