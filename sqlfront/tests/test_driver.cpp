// A server driver for the tests: answers "PltSQLAccess" from a small parts table in memory and
// calls back PLTSQL's services as real drivers do.
#include <cstring>
#include <string>

#include "test_driver.h"

#include "kernel/locked_block.h"

namespace {

// Keeps one static record of the calls it gets and answers each message with canned data.
// PltSQLAccess writes its arguments into the record before it dispatches, connect adds the texts
// of the connect block, and the tests read it all through PLTTESTRECORD. Result texts travel as
// global memory handles in the two result words, while errors go to PLTSQL through
// PLTSQLACCUMERRORMSG. The connect and disconnect counts only go up in this code, so a test must
// compare them with an earlier value or clear them itself.
TestDriverRecord record{};

const char* const kPartsRows = "1\tBolt\r\n2\tNut\r\n3\tWasher\r\n";
const char* const kPartsTitles = "ID\tNAME\r\n";

HGLOBAL textBlock(const std::string& text) {
  // GHND zeroes the block, so the one extra byte already ends the text and only the characters
  // need copying.
  HGLOBAL handle = GlobalAlloc(GHND | GMEM_SHARE, text.size() + 1);
  if (platform::LockedBlock<char> handleLock(handle); char* bytes = handleLock.get()) {
    memcpy(bytes, text.data(), text.size());
  }
  return handle;
}

std::string blockText(HGLOBAL handle, size_t offset = 0, size_t bytes = 0) {
  platform::LockedBlock<const char> handleLock(handle);
  const char* text = handleLock.get();
  if (text == nullptr) return "";
  size_t size = GlobalSize(handle);
  // A count of 0 means up to the end of the block; a given count is used as it is, so the field
  // must lie within the block.
  if (bytes == 0) bytes = size - offset;
  std::string result(text + offset, strnlen(text + offset, bytes));
  return result;
}

// The SQL text of a request block: n at 0, the text handle at 2.
std::string requestText(WORD block) {
  platform::LockedBlock<const BYTE> blockLock(block);
  const BYTE* bytes = blockLock.get();
  if (bytes == nullptr) return "";
  // The handle is a 16-bit word stored low byte first: bytes 34 12 (hex) give 0x1234.
  HGLOBAL text = static_cast<HGLOBAL>(bytes[2] | (bytes[3] << 8));
  return blockText(text);
}

void copyField(char* into, size_t bytes, HGLOBAL block, size_t offset) {
  std::string text = blockText(block, offset, bytes);
  lstrcpyn(into, text.c_str(), static_cast<int>(bytes));
}

SHORT connect(HWND window, WORD block) {
  // Counted before the password check, so refused logins count as well.
  ++record.connects;
  copyField(record.type, sizeof record.type, block, SQLCONNECT_TYPE);
  copyField(record.server, sizeof record.server, block, SQLCONNECT_SERVER);
  copyField(record.user, sizeof record.user, block, SQLCONNECT_USER);
  copyField(record.password, sizeof record.password, block, SQLCONNECT_PASSWORD);
  copyField(record.database, sizeof record.database, block, SQLCONNECT_DATABASE);
  if (strcmp(record.password, "wrong") == 0) {
    PLTSQLACCUMERRORMSG("Login failed", 18456);
    return 0;
  }
  SetWindowWord(window, PLTSQL_WORD_SERVER_TYPE, ODBC);
  SetWindowLong(window, PLTSQL_LONG_IN_USE, 1);
  return 1;
}

// One statement: the parts table, closing its own window, errors, a long wait that a break ends, an oversized answer.
void query(HWND window, WORD block, WORD* rows, WORD* titles) {
  std::string sql = requestText(block);
  if (sql == "CLOSE") {
    DestroyWindow(window);  // as when a form closes while the statement pumps messages
    *titles = textBlock(kPartsTitles);
  } else if (sql == "SELECT * FROM PARTS") {
    *rows = textBlock(kPartsRows);
    *titles = textBlock(kPartsTitles);
  } else if (sql == "ERRORS") {
    PLTSQLACCUMERRORMSG("first problem", 7);
    PLTSQLACCUMERRORMSG("second problem\r\n", 9);
  } else if (sql == "WAIT") {
    // A break shows up as 1 from PROCESSMESSAGE and leaves both result words alone; after 1000
    // rounds without one, the statement ends with titles and no rows.
    for (int round = 0; round < 1000; ++round) {
      if (PROCESSMESSAGE(0) == 1) {
        PLTSQLACCUMERRORMSG("Statement cancelled", 3);
        return;
      }
    }
    *titles = textBlock(kPartsTitles);
  } else if (sql == "BIG") {
    // Each line has 100 bytes, so the loop stops at 400 lines and 40000 bytes.
    std::string lines;
    while (lines.size() < 40000) lines += std::string(99, 'x') + "\n";
    HGLOBAL text = textBlock(lines);
    // The handle goes in by address and is read back from text, since the call may change it.
    PLTSQLSHRINKBUFFER(&text);
    *rows = text;
    *titles = textBlock(kPartsTitles);
  } else {
    PLTSQLACCUMERRORMSG("Syntax error", 102);
  }
}

}  // namespace

PLT_API TestDriverRecord* PLTTESTRECORD() { return &record; }

PLT_API SHORT PltSQLAccess(HWND window, UINT message, WPARAM wParam, WORD lowParam, LPARAM highParam,
                           WORD* lowResult, WORD* highResult) {
  record.message = message;
  record.wParam = wParam;
  record.lowParam = lowParam;
  record.highParam = highParam;
  record.lowAtEntry = *lowResult;
  record.highAtEntry = *highResult;
  record.cursorAtEntry = GetCursor();
  switch (message) {
    case SQLM_CONNECT_DIALOG: return connect(window, lowParam);
    case SQLM_DISCONNECT:
      ++record.disconnects;
      SetWindowLong(window, PLTSQL_LONG_IN_USE, 0);
      return 0;
    case SQLM_QUERY: query(window, lowParam, lowResult, highResult); return 0;
    case SQLM_CATALOG:
      *lowResult = textBlock("NULL\tdbo\tPARTS\tTABLE\t\r\n");
      PLTSQLSYSBUILDCOLUMNS(static_cast<SHORT>(highParam), highResult);
      return 0;
    case SQLM_BASE_NAME: *lowResult = textBlock("inventory"); return 1;
    case SQLM_DATE_FROM_SERVER:
    case SQLM_DATE_TO_SERVER: {
      // highParam carries a pointer to the date text here; the prefix of the answer tells the two
      // directions apart.
      const char* date = reinterpret_cast<const char*>(highParam);
      *lowResult = textBlock((message == SQLM_DATE_FROM_SERVER ? "local " : "server ") + std::string(date));
      return 0;
    }
    case SQLM_GET_CURSOR: return 3;
    case SQLM_VALUE_INT: return -5;
    case SQLM_VALUE_STRING: *lowResult = textBlock("Bolt"); *highResult = 0x1234; return 0;
    case SQLM_ASYNC_MODE: record.asyncMode = static_cast<WORD>(wParam); return 0;
  }
  return 0;
}
