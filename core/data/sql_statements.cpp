/*
 * Carries SQL statements, bindings and long values to a connection window as messages and brings
 * the answers back. Each built-in first resolves its connection value into a window and cursor
 * through sqlTarget and gives 0 when that fails. Those that take a text, a variable or a long
 * value then build a block, send it and free it as soon as the message returns. Answers with rows
 * and titles pass through sendAndStore into storeAnswer, which puts them into an object of the
 * form; parsing, binding and the long-value transfers handle their answers themselves.
 */
#include "data/sql_statements.h"

#include <cstring>
#include <string>

#include "data/sql_connections.h"
#include "data/sql_requests.h"
#include "data/object_texts.h"
#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/object_data.h"
#include "model/runtime_pack.h"
#include "model/object_commands.h"
#include "model/task_state.h"
#include "pltsql.h"
#include "script/script_state.h"
#include "script/value_stack.h"
#include "win16.h"

namespace plt::data {

namespace {

// Gives every line feed without a carriage return before it one.
HGLOBAL withCarriageReturns(HGLOBAL rows) {
  std::string text = blockText(rows), fixed;
  fixed.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) fixed.push_back('\r');
    fixed.push_back(text[i]);
  }
  // Characters are only ever added, so equal sizes mean nothing changed. "a\nb\r\n" grows from 5
  // to 6 characters, since its second line feed already has its carriage return. The caller must
  // go on with the returned handle, because the old one is freed once a new one exists; when
  // memory is short the rows stay as they were.
  if (fixed.size() == text.size()) return rows;
  HGLOBAL grown = NEWTEXTHANDLE(fixed.c_str());
  if (grown == 0) return rows;
  GlobalFree(rows);
  return grown;
}

enum StoreRule : unsigned {
  kStoreEmpty = 1,        // an empty answer empties the destination
  kTitlesAlways = 2,      // titles are set whatever the titles mode
  kSheetSeparator = 4,    // a spreadsheet destination stores with TAB as separator
};

// Stores an answer of rows and titles into the named object of the form; frees what it does not
// hand over.
void storeAnswer(HWND formWindow, const char* destination, LRESULT answer, unsigned rules) {
  auto rows = static_cast<HGLOBAL>(LOWORD(answer));
  auto titles = static_cast<HGLOBAL>(HIWORD(answer));
  int index = findNamedObject(formWindow, destination);
  // With no such object the answer is dropped, but sendAndStore still returns the result it took
  // from the handles.
  if (index < 0) {
    if (rows != 0) GlobalFree(rows);
    if (titles != 0) GlobalFree(titles);
    return;
  }
  WORD kind;
  {
    FormView form(formOfWindow(formWindow));
    kind = form.object(index).kind();
  }
  if (titles != 0 && (script::scriptState().sqlTitles || (rules & kTitlesAlways) != 0))
    SETOBJECTCOLUMNTITLES(formWindow, index, titles);
  if (kind == kKindEditBox && rows != 0) rows = withCarriageReturns(rows);
  // Without kStoreEmpty an answer without rows leaves the object's contents alone. The rows handle
  // passes to _SETDATA and is not freed here, while the titles stay this function's to free.
  if (rows != 0 || (rules & kStoreEmpty) != 0) {
    char saved = task().fieldSeparator;
    bool sheet = kind == kKindSpreadsheet && (rules & kSheetSeparator) != 0;
    // The separator is state of the whole task, so it is changed for this one call and put back
    // right after.
    if (sheet) task().fieldSeparator = '\t';
    _SETDATA(formWindow, static_cast<int16_t>(index), rows, kDataText, 0);
    if (sheet) task().fieldSeparator = saved;
  }
  if (titles != 0) GlobalFree(titles);
}

// Sends a message carrying a request block and stores its answer; `succeeded` says which handle
// of the answer marks success.
int32_t sendAndStore(HWND formWindow, const SqlTarget& target, UINT message, HGLOBAL block, WORD high,
                     const char* destination, unsigned rules, bool successByRows) {
  // The block's handle travels in the low word and the row limit, count, row or kind in the high
  // word; the answer has rows low and titles high.
  LRESULT answer = SendMessage(target.window, message, target.cursor, MAKELONG(block, high));
  freeSqlBlock(block);
  // A query that finds no rows but brings titles counts as success, while the row-fetching calls
  // need rows.
  int32_t result = (successByRows ? LOWORD(answer) : HIWORD(answer)) != 0 ? 1 : 0;
  storeAnswer(formWindow, destination, answer, rules);
  return result;
}

}  // namespace

int32_t SQLQUERY(HWND formWindow, int32_t value, const char* destination, const char* argument, WORD limit) {
  SqlTarget target;
  // The object id test comes first, so that an id passed in place of a pointer is never read as
  // text.
  if (!sqlTarget(value, &target) || (!isObjectIdPointer(argument) && argument[0] == '\0')) return 0;
  HGLOBAL block = sqlRequestFromArgument(formWindow, argument, target.window);
  if (block == 0) return 0;
  return sendAndStore(formWindow, target, SQLM_QUERY, block, limit, destination,
                      kStoreEmpty | kSheetSeparator, false);
}

int32_t SQLNEXTROWS(HWND formWindow, int32_t value, const char* destination, int32_t count) {
  SqlTarget target;
  if (!sqlTarget(value, &target)) return 0;
  // No block is needed here, as the cursor identifies the statement. With no rules set, running
  // out of rows gives 0 and keeps the rows already stored.
  return sendAndStore(formWindow, target, SQLM_NEXT_ROWS, 0, static_cast<WORD>(count), destination, 0, true);
}

int32_t SQLFETCHROW(HWND formWindow, int32_t value, const char* destination, int32_t row) {
  SqlTarget target;
  if (!sqlTarget(value, &target)) return 0;
  return sendAndStore(formWindow, target, SQLM_FETCH_ROW, 0, static_cast<WORD>(row), destination, 0, true);
}

int32_t SQLEXECPARSEDQUERY(HWND formWindow, int32_t value, const char* destination) {
  SqlTarget target;
  if (!sqlTarget(value, &target)) return 0;
  return sendAndStore(formWindow, target, SQLM_EXEC_PARSED, 0, 0, destination, kStoreEmpty | kSheetSeparator,
                      false);
}

int32_t SQLPARSE(HWND formWindow, int32_t value, const char* argument) {
  SqlTarget target;
  if (!sqlTarget(value, &target) || (!isObjectIdPointer(argument) && argument[0] == '\0')) return 0;
  HGLOBAL block = sqlRequestFromArgument(formWindow, argument, target.window);
  if (block == 0) return 0;
  LRESULT answer = SendMessage(target.window, SQLM_PARSE, target.cursor, MAKELONG(block, 0));
  freeSqlBlock(block);
  return answer != 0 ? 1 : 0;
}

int32_t SQLSYSCAT(HWND formWindow, int32_t value, const char* table, const char* destination, UINT message,
                  int32_t kind) {
  SqlTarget target;
  if (!sqlTarget(value, &target) || table[0] == '\0') return 0;
  HGLOBAL block = sqlTextBlock(table);
  if (block == 0) return 0;
  if (kind == 2) kind = 12;
  return sendAndStore(formWindow, target, message, block, static_cast<WORD>(kind), destination,
                      kStoreEmpty | kTitlesAlways, false);
}

int32_t SQLBIND(const script::VariableBlock& variables, int32_t value, int32_t type, const char* name,
                int32_t length, int32_t address) {
  SqlTarget target;
  if (!sqlTarget(value, &target)) return 0;
  // Only type 12 uses the caller's length; types 4, 5 and 8 have fixed sizes of 4, 2 and 8 bytes,
  // and another type gives 0 and is refused below. A length of -1 would turn into a huge unsigned
  // size, hence the separate sign test.
  DWORD size = type == 4 ? 4 : type == 5 ? 2 : type == 8 ? 8 : type == 12 ? static_cast<DWORD>(length) : 0;
  if (size == 0 || length < 0 || address < 0 || !variables.holds(static_cast<DWORD>(address), size)) return 0;
  HGLOBAL copy = NEWDATAHANDLEFROMBYTES(variables.bytes() + address, size);
  if (copy == 0) return 0;
  HGLOBAL block = sqlBindBlock(static_cast<WORD>(type), name, size, copy);
  if (block == 0) {
    GlobalFree(copy);
    return 0;
  }
  auto answer = static_cast<int32_t>(SendMessage(target.window, SQLM_BIND, target.cursor, MAKELONG(block, 0)));
  freeSqlBlock(block);
  GlobalFree(copy);
  return answer;
}

int32_t sqlReadBlob(int32_t value, const char* table, const char* column, const char* where, const char* file) {
  SqlTarget target;
  if (!sqlTarget(value, &target)) return 0;
  HGLOBAL block = sqlBlobBlock(table, column, where, 0, 0);
  if (block == 0) return 0;
  LRESULT answer = SendMessage(target.window, SQLM_READ_BLOB, target.cursor, MAKELONG(block, 0));
  DWORD size = 0;
  // The size is read back from the block after the message, so this must come before the block is
  // freed. The 12 bytes are the offset 8 plus the four bytes of the value.
  if (platform::LockedBlock<const uint8_t> bytes(block); bytes && GlobalSize(block) >= 12) size = getU32(bytes.get(), 8);
  freeBlobBlock(block);
  if (auto data = static_cast<HGLOBAL>(LOWORD(answer))) {
    // A reported size of 5000 with a 4096-byte handle is cut to 4096, for both the file and the
    // result.
    if (size > GlobalSize(data)) size = GlobalSize(data);
    WRITEBLOBFILE(file, data, size);
    GlobalFree(data);
  }
  return static_cast<int32_t>(size);
}

int32_t sqlWriteBlob(int32_t value, const char* table, const char* column, const char* where, const char* file) {
  SqlTarget target;
  if (!sqlTarget(value, &target)) return 0;
  DWORD size = 0;
  HGLOBAL data = READBLOBFILE(&size, file);
  if (data == 0) return 0;
  HGLOBAL block = sqlBlobBlock(table, column, where, data, size);
  // When no block could be built nothing is sent and the result is 0, but the file's data is still
  // freed below, since the blob block never owns it.
  LRESULT answer = block != 0 ? SendMessage(target.window, SQLM_WRITE_BLOB, target.cursor, MAKELONG(block, 0)) : 0;
  freeBlobBlock(block);
  GlobalFree(data);
  return answer != 0 ? 1 : 0;
}

}  // namespace plt::data
